/*
 * Issues reset tokens and stores only their digest with an expiry, then redeems them by digest,
 * e-mail and expiry in one query. A successful redeem marks every unused reset of that user as
 * used, so older links die with the one spent.
 */
#include "auth/PasswordReset.h"

#include "auth/Accounts.h"
#include "auth/SecretTokens.h"

namespace treplinor::auth {

PasswordResets::PasswordResets(app::Clock const& clock, std::int64_t lifetime_seconds)
    : m_clock(clock)
    , m_lifetime(lifetime_seconds)
{ }

std::string PasswordResets::create(db::Connection& db, std::int64_t user_id) const
{
    auto token = random_token();
    auto const now = m_clock.now();
    db.prepare("INSERT INTO password_resets (user_id, token_hash, created_at, expires_at) VALUES (?, ?, ?, ?)")
        .bind_all({ user_id, token_digest(token), now, now + m_lifetime })
        .run();
    return token;
}

std::optional<std::int64_t> PasswordResets::redeem(
    db::Connection& db, std::string const& token, std::string const& email) const
{
    auto const now = m_clock.now();
    std::optional<std::int64_t> user_id;
    {
        // The statement is scoped so it is destroyed before the UPDATE runs on the same
        // connection.
        auto stmt = db.prepare("SELECT r.user_id FROM password_resets r JOIN users u ON u.id = r.user_id "
                               "WHERE r.token_hash = ? AND u.email = ? AND r.used_at IS NULL AND r.expires_at > ?");
        stmt.bind_all({ token_digest(token), normalize_email(email), now });
        if (stmt.step())
            user_id = stmt.int64(0);
    }
    if (user_id)
        db.prepare("UPDATE password_resets SET used_at = ? WHERE user_id = ? AND used_at IS NULL")
            .bind_all({ now, *user_id })
            .run();
    return user_id;
}

}
