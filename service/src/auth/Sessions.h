/*
 * Declares the bearer-token store. It holds a reference to the clock, which must outlive it, and
 * lifetime_seconds is added to the issue time to get each token's expiry.
 */
#pragma once

#include "app/Clock.h"
#include "auth/Accounts.h"
#include "db/Connection.h"

#include <optional>
#include <string>

namespace treplinor::auth {

// Bearer tokens: handed out once, kept only as digests, revocable.
class Sessions {
public:
    Sessions(app::Clock const& clock, std::int64_t lifetime_seconds);

    std::string issue(db::Connection& db, std::int64_t user_id, std::string const& device_name) const;
    std::optional<User> resolve(db::Connection& db, std::string const& token) const;
    bool revoke(db::Connection& db, std::string const& token) const;
    void revoke_all(db::Connection& db, std::int64_t user_id) const;

private:
    app::Clock const& m_clock;
    std::int64_t m_lifetime;
};

}
