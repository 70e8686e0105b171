#pragma once

#include "app/Clock.h"

#include <cstddef>
#include <cstdint>
#include <map>
#include <mutex>
#include <string>

namespace treplinor::desktop {

// Form nonces: each is accepted once, within its lifetime. Only a page read from this service carries one, so
// another site cannot post the form on the user's behalf.
class OneTimeNonces {
public:
    OneTimeNonces(app::Clock const& clock, std::int64_t lifetime_seconds, std::size_t capacity);

    std::string issue();
    bool redeem(std::string const& nonce);

private:
    void forget_expired(std::int64_t now);

    app::Clock const& m_clock;
    std::int64_t m_lifetime;
    std::size_t m_capacity;
    std::mutex m_mutex;
    std::map<std::string, std::int64_t> m_expiry_by_nonce;
};

}
