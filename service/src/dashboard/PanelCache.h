#pragma once

#include "app/WriteGenerations.h"

#include <cstdint>
#include <mutex>
#include <optional>
#include <string>
#include <unordered_map>

namespace treplinor::dashboard {

// The last answer of each association's panel, good while no write reached the association and the day is the same
// (what is overdue moves with the day).
class PanelCache {
public:
    using Stamp = app::WriteGenerations::Stamp;

    std::optional<std::string> find(std::int64_t tenant_id, Stamp stamp, std::string const& today) const;
    void store(std::int64_t tenant_id, Stamp stamp, std::string today, std::string answer);

private:
    struct Entry {
        Stamp stamp;
        std::string today;
        std::string answer;
    };

    mutable std::mutex m_mutex;
    std::unordered_map<std::int64_t, Entry> m_entries;
};

}
