/*
 * Keeps bearer sessions as rows of personal_tokens that hold only the token's digest. issue hands
 * out the raw token once, with expiry set to now plus the configured lifetime. resolve finds the
 * user behind a live token, meaning one that is unrevoked and unexpired. revoke and revoke_all
 * stamp revoked_at and never delete rows.
 */
#include "auth/Sessions.h"

#include "auth/SecretTokens.h"

namespace treplinor::auth {

namespace {

// Recording every use would turn each read into a write; once every few minutes is enough to see activity.
constexpr std::int64_t LAST_USED_GRANULARITY = 300;

}

Sessions::Sessions(app::Clock const& clock, std::int64_t lifetime_seconds)
    : m_clock(clock)
    , m_lifetime(lifetime_seconds)
{ }

std::string Sessions::issue(db::Connection& db, std::int64_t user_id, std::string const& device_name) const
{
    // Only the digest is written, so the returned string is the caller's only copy. The device
    // name is cut to its first 100 bytes.
    auto token = random_token();
    auto const now = m_clock.now();
    db.prepare("INSERT INTO personal_tokens (user_id, token_hash, device_name, created_at, last_used_at, expires_at) "
               "VALUES (?, ?, ?, ?, ?, ?)")
        .bind_all({ user_id, token_digest(token), device_name.substr(0, 100), now, now, now + m_lifetime })
        .run();
    return token;
}

std::optional<User> Sessions::resolve(db::Connection& db, std::string const& token) const
{
    auto const now = m_clock.now();
    std::int64_t token_id = 0;
    std::int64_t last_used = 0;
    std::optional<User> user;
    {
        auto stmt = db.prepare("SELECT u.id, u.name, u.email, u.two_factor_enabled, u.privacy_accepted, "
                               "u.is_platform_admin, u.created_at, "
                               "t.id, t.last_used_at FROM personal_tokens t JOIN users u ON u.id = t.user_id "
                               "WHERE t.token_hash = ? AND t.revoked_at IS NULL AND t.expires_at > ?");
        stmt.bind_all({ token_digest(token), now });
        if (!stmt.step())
            return std::nullopt;
        // password_hash stays empty, so a resolved user never carries the stored hash.
        user = User {
            .id = stmt.int64(0),
            .name = stmt.text(1),
            .email = stmt.text(2),
            .password_hash = {},
            .two_factor_enabled = stmt.int64(3) != 0,
            .privacy_accepted = stmt.int64(4) != 0,
            .is_platform_admin = stmt.int64(5) != 0,
            .created_at = stmt.text(6),
        };
        token_id = stmt.int64(7);
        last_used = stmt.int64(8);
    }
    // If last_used is 1000, a request at 1299 writes nothing and one at 1300 records the new time.
    if (now - last_used >= LAST_USED_GRANULARITY)
        db.prepare("UPDATE personal_tokens SET last_used_at = ? WHERE id = ?").bind_all({ now, token_id }).run();
    return user;
}

bool Sessions::revoke(db::Connection& db, std::string const& token) const
{
    db.prepare("UPDATE personal_tokens SET revoked_at = ? WHERE token_hash = ? AND revoked_at IS NULL")
        .bind_all({ m_clock.now(), token_digest(token) })
        .run();
    // A second revoke of the same token changes no row and returns false, as does an unknown
    // token.
    return db.changes() > 0;
}

void Sessions::revoke_all(db::Connection& db, std::int64_t user_id) const
{
    // Tokens that are already revoked keep their first revocation time.
    db.prepare("UPDATE personal_tokens SET revoked_at = ? WHERE user_id = ? AND revoked_at IS NULL")
        .bind_all({ m_clock.now(), user_id })
        .run();
}

}
