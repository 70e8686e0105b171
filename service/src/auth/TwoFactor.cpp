/*
 * Runs the second sign-in step over rows of two_factor_challenges. start closes the account's open
 * challenges and stores a new one as two digests: one of the temporary token, and one of the code
 * bound to that token. account_of and check accept only a challenge that is unspent and unexpired.
 * check either spends the challenge on a correct code or counts a failed attempt, spending it when
 * the budget runs out. The writes of start and check each run inside one transaction.
 */
#include "auth/TwoFactor.h"

#include "auth/SecretTokens.h"

namespace treplinor::auth {

namespace {

// The code is bound to its challenge so that equal codes of two challenges do not share a digest.
std::string code_digest(std::string const& token_hash, std::string const& code)
{
    // For example, a code "123456" under two different token hashes gives two different stored
    // digests.
    return token_digest(token_hash + ":" + code);
}

}

TwoFactor::TwoFactor(app::Clock const& clock, std::int64_t lifetime_seconds, int max_attempts)
    : m_clock(clock)
    , m_lifetime(lifetime_seconds)
    , m_max_attempts(max_attempts)
{ }

TwoFactorChallenge TwoFactor::start(db::Connection& db, std::int64_t user_id, std::string const& device_name) const
{
    TwoFactorChallenge challenge { random_token(), random_code() };
    auto const token_hash = token_digest(challenge.temp_token);
    // Closing the older challenges and inserting the new one are committed together, so at most
    // one challenge per account stays open.
    db::Transaction transaction(db);
    db.prepare("UPDATE two_factor_challenges SET spent_at = ? WHERE user_id = ? AND spent_at IS NULL")
        .bind_all({ m_clock.now(), user_id })
        .run();
    db.prepare("INSERT INTO two_factor_challenges (user_id, token_hash, code_hash, device_name, expires_at) "
               "VALUES (?, ?, ?, ?, ?)")
        .bind_all({ user_id, token_hash, code_digest(token_hash, challenge.code), device_name.substr(0, 100),
            m_clock.now() + m_lifetime })
        .run();
    transaction.commit();
    return challenge;
}

std::optional<std::int64_t> TwoFactor::account_of(db::Connection& db, std::string const& temp_token) const
{
    // The result is empty for an unknown, spent or expired token.
    return db.query_int("SELECT user_id FROM two_factor_challenges WHERE token_hash = ? AND spent_at IS NULL "
                        "AND expires_at > ?",
        { token_digest(temp_token), m_clock.now() });
}

TwoFactorCheck TwoFactor::check(db::Connection& db, std::string const& temp_token, std::string const& code) const
{
    auto const now = m_clock.now();
    auto const token_hash = token_digest(temp_token);
    db::Transaction transaction(db);
    TwoFactorCheck result;
    std::int64_t id = 0;
    std::string stored_code;
    int attempts = 0;
    {
        auto stmt = db.prepare("SELECT id, user_id, code_hash, attempts, device_name FROM two_factor_challenges "
                               "WHERE token_hash = ? AND spent_at IS NULL AND expires_at > ?");
        stmt.bind_all({ token_hash, now });
        // With no live row, the default result comes back: outcome Spent, user 0 and no attempts
        // left.
        if (!stmt.step())
            return result;
        id = stmt.int64(0);
        result.user_id = stmt.int64(1);
        stored_code = stmt.text(2);
        attempts = static_cast<int>(stmt.int64(3));
        result.device_name = stmt.text(4);
    }
    // A challenge whose budget is already used returns Spent, with its user and device filled in
    // and nothing written.
    if (attempts >= m_max_attempts)
        return result;

    if (same_digest(stored_code, code_digest(token_hash, code))) {
        // The challenge is spent on success, so the same temporary token cannot be verified twice.
        db.prepare("UPDATE two_factor_challenges SET spent_at = ? WHERE id = ?").bind_all({ now, id }).run();
        transaction.commit();
        result.outcome = TwoFactorCheck::Outcome::Verified;
        return result;
    }

    // With a budget of 5 and 3 stored attempts, a wrong code stores 4 and returns WrongCode with 1
    // left. The next wrong code stores 5, sets spent_at and returns Spent with 0 left.
    ++attempts;
    bool const exhausted = attempts >= m_max_attempts;
    db.prepare("UPDATE two_factor_challenges SET attempts = ?, spent_at = ? WHERE id = ?")
        .bind_all({ std::int64_t { attempts }, exhausted ? db::Value(now) : db::Value(nullptr), id })
        .run();
    transaction.commit();
    result.outcome = exhausted ? TwoFactorCheck::Outcome::Spent : TwoFactorCheck::Outcome::WrongCode;
    result.attempts_left = m_max_attempts - attempts;
    return result;
}

}
