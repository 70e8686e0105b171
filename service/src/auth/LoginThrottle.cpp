/*
 * Keeps, for each key, a deque of failure times in rising order. A key is blocked once its
 * failures inside the last window reach the limit. Reads drop expired times from the front, writes
 * append the current time, and every method holds one mutex.
 */
#include "auth/LoginThrottle.h"

namespace treplinor::auth {

LoginThrottle::LoginThrottle(app::Clock const& clock, ThrottleLimit limit)
    : m_clock(clock)
    , m_limit(limit)
{ }

void LoginThrottle::prune(std::deque<std::int64_t>& failures, std::int64_t now) const
{
    // A failure exactly window_seconds old already counts as expired.
    while (!failures.empty() && failures.front() <= now - m_limit.window_seconds)
        failures.pop_front();
}

std::optional<std::int64_t> LoginThrottle::retry_after(std::string const& key)
{
    std::lock_guard lock(m_mutex);
    auto it = m_failures.find(key);
    if (it == m_failures.end())
        return std::nullopt;
    auto const now = m_clock.now();
    prune(it->second, now);
    if (it->second.empty()) {
        m_failures.erase(it);
        return std::nullopt;
    }
    if (static_cast<int>(it->second.size()) < m_limit.max_failures)
        return std::nullopt;
    // The time until the oldest failure leaves the window: with a window of 60, the oldest failure
    // at 100 and now at 130, the answer is 30.
    return it->second.front() + m_limit.window_seconds - now;
}

void LoginThrottle::record_failure(std::string const& key)
{
    std::lock_guard lock(m_mutex);
    auto const now = m_clock.now();
    // Forget stale keys now and then so that a stream of random e-mails cannot grow the map for ever.
    if (m_failures.size() > 10000) {
        // Drops only keys whose newest failure has expired, and only once the map holds more than
        // 10000 keys.
        std::erase_if(m_failures, [&](auto const& entry) {
            return entry.second.empty() || entry.second.back() <= now - m_limit.window_seconds;
        });
    }
    m_failures[key].push_back(now);
}

void LoginThrottle::clear(std::string const& key)
{
    std::lock_guard lock(m_mutex);
    m_failures.erase(key);
}

}
