#pragma once

#include "app/WriteGenerations.h"

#include <cstddef>
#include <cstdint>
#include <mutex>
#include <optional>
#include <string>
#include <unordered_map>

namespace treplinor::app {

// Answers computed from one association's data, each good while no write reached the association since it was
// computed. The key must name everything else the answer depends on (the caller, the query, the day).
class AnswerCache {
public:
    using Stamp = WriteGenerations::Stamp;

    explicit AnswerCache(std::size_t byte_limit = DEFAULT_BYTE_LIMIT);

    std::optional<std::string> find(std::int64_t tenant_id, std::string const& key, Stamp stamp) const;
    void store(std::int64_t tenant_id, std::string const& key, Stamp stamp, std::string answer);

    static constexpr std::size_t DEFAULT_BYTE_LIMIT = std::size_t { 16 } * 1024 * 1024;

private:
    struct Entry {
        Stamp stamp;
        std::string answer;
    };

    static std::string full_key(std::int64_t tenant_id, std::string const& key);

    std::size_t m_byte_limit;
    mutable std::mutex m_mutex;
    std::unordered_map<std::string, Entry> m_entries;
    std::size_t m_bytes = 0;
};

}
