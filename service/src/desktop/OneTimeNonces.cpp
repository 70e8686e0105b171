/*
 * Keeps issued nonces in a map from nonce to expiry time, guarded by one mutex. Both issue and
 * redeem first drop expired entries. issue then stores a random nonce valid for the lifetime.
 * redeem succeeds at most once per nonce because it erases the entry.
 */
#include "desktop/OneTimeNonces.h"

#include "auth/SecretTokens.h"

#include <algorithm>

namespace treplinor::desktop {

OneTimeNonces::OneTimeNonces(app::Clock const& clock, std::int64_t lifetime_seconds, std::size_t capacity)
    : m_clock(clock)
    , m_lifetime(lifetime_seconds)
    , m_capacity(capacity)
{ }

std::string OneTimeNonces::issue()
{
    auto nonce = auth::random_token();
    // The clock is read before locking. A nonce expires at now + lifetime seconds.
    auto const now = m_clock.now();
    std::lock_guard lock(m_mutex);
    forget_expired(now);
    // A page reloaded in a loop must not grow the table: the oldest nonce gives way.
    if (m_expiry_by_nonce.size() >= m_capacity) {
        // Every nonce gets the same lifetime, so the earliest expiry found by this linear scan is
        // also the oldest nonce issued.
        auto oldest = std::ranges::min_element(m_expiry_by_nonce, {}, [](auto const& entry) { return entry.second; });
        m_expiry_by_nonce.erase(oldest);
    }
    m_expiry_by_nonce.emplace(nonce, now + m_lifetime);
    return nonce;
}

bool OneTimeNonces::redeem(std::string const& nonce)
{
    auto const now = m_clock.now();
    std::lock_guard lock(m_mutex);
    forget_expired(now);
    // Erasing is what makes each nonce single-use: a second redeem, an expired nonce or an unknown
    // one finds nothing and returns false.
    return m_expiry_by_nonce.erase(nonce) == 1;
}

void OneTimeNonces::forget_expired(std::int64_t now)
{
    // An entry whose expiry equals now is already dropped.
    std::erase_if(m_expiry_by_nonce, [now](auto const& entry) { return entry.second <= now; });
}

}
