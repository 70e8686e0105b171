#pragma once

#include "app/Clock.h"
#include "db/Connection.h"

#include <cstdint>
#include <optional>
#include <string>

namespace treplinor::auth {

// Reset links: one token per request, kept as a digest, valid for a limited time and only once.
class PasswordResets {
public:
    PasswordResets(app::Clock const& clock, std::int64_t lifetime_seconds);

    std::string create(db::Connection& db, std::int64_t user_id) const;
    // Spends the token when it is valid for that e-mail and returns its user; every other token of the user dies too.
    std::optional<std::int64_t> redeem(db::Connection& db, std::string const& token, std::string const& email) const;

private:
    app::Clock const& m_clock;
    std::int64_t m_lifetime;
};

}
