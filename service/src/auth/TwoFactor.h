#pragma once

#include "app/Clock.h"
#include "db/Connection.h"

#include <cstdint>
#include <optional>
#include <string>

namespace treplinor::auth {

struct TwoFactorChallenge {
    std::string temp_token;
    std::string code;
};

struct TwoFactorCheck {
    enum class Outcome { Verified, WrongCode, Spent };
    Outcome outcome = Outcome::Spent;
    std::int64_t user_id = 0;
    std::string device_name;
    int attempts_left = 0;
};

// The second factor: a temporary token from the password step plus a mailed code, with a budget of attempts.
class TwoFactor {
public:
    TwoFactor(app::Clock const& clock, std::int64_t lifetime_seconds, int max_attempts);

    // A new challenge ends the account's earlier ones.
    TwoFactorChallenge start(db::Connection& db, std::int64_t user_id, std::string const& device_name) const;
    // The account of a live challenge.
    std::optional<std::int64_t> account_of(db::Connection& db, std::string const& temp_token) const;
    // Unknown, expired, already used or exhausted temporary tokens all count as spent.
    TwoFactorCheck check(db::Connection& db, std::string const& temp_token, std::string const& code) const;

private:
    app::Clock const& m_clock;
    std::int64_t m_lifetime;
    int m_max_attempts;
};

}
