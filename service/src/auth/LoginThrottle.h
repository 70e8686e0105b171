#pragma once

#include "app/Clock.h"

#include <cstdint>
#include <deque>
#include <mutex>
#include <optional>
#include <string>
#include <unordered_map>

namespace treplinor::auth {

struct ThrottleLimit {
    int max_failures;
    std::int64_t window_seconds;
};

// Counts failures per key within a sliding window; kept in memory because one process serves the database.
class LoginThrottle {
public:
    LoginThrottle(app::Clock const& clock, ThrottleLimit limit);

    // Seconds until the key may try again, when it is over the limit.
    std::optional<std::int64_t> retry_after(std::string const& key);
    void record_failure(std::string const& key);
    void clear(std::string const& key);

private:
    void prune(std::deque<std::int64_t>& failures, std::int64_t now) const;

    app::Clock const& m_clock;
    ThrottleLimit m_limit;
    std::mutex m_mutex;
    std::unordered_map<std::string, std::deque<std::int64_t>> m_failures;
};

}
