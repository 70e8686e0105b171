#pragma once

#include <cstdint>
#include <mutex>
#include <unordered_map>

namespace treplinor::app {

// How many writes each association has taken, so that an answer computed from its data can tell it is stale.
// A write that names no association moves every association on: it may have touched any of them.
class WriteGenerations {
public:
    struct Stamp {
        std::uint64_t every = 0;
        std::uint64_t association = 0;
        bool operator==(Stamp const&) const = default;
    };

    Stamp stamp(std::int64_t tenant_id) const;
    void bump(std::int64_t tenant_id);
    void bump_every();

private:
    mutable std::mutex m_mutex;
    std::uint64_t m_every = 0;
    std::unordered_map<std::int64_t, std::uint64_t> m_by_association;
};

}
