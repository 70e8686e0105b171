/*
 * Reads and writes rows of the users table through prepared statements. E-mails are normalized
 * both when a user is inserted and when one is looked up, so a lookup matches however the address
 * was typed. Both lookups share one SELECT, built from a fixed column list and a WHERE fragment
 * supplied by the caller. read_user maps columns by position, so the list and its indices must
 * change together. The file also turns a user into JSON for the UI and offers a loose shape check
 * for addresses.
 */
#include "auth/Accounts.h"

#include <algorithm>
#include <cctype>

namespace treplinor::auth {

namespace {

// read_user reads these columns by index in this order, so a new column must be appended here and
// read at its new index.
constexpr char const* USER_COLUMNS
    = "id, name, email, password_hash, two_factor_enabled, privacy_accepted, is_platform_admin, created_at";

User read_user(db::Statement& stmt)
{
    return User {
        .id = stmt.int64(0),
        .name = stmt.text(1),
        .email = stmt.text(2),
        .password_hash = stmt.text(3),
        .two_factor_enabled = stmt.int64(4) != 0,
        .privacy_accepted = stmt.int64(5) != 0,
        .is_platform_admin = stmt.int64(6) != 0,
        .created_at = stmt.text(7),
    };
}

// where is spliced into the SQL text and must hold exactly one placeholder, which value fills.
// Only the first row stepped is read.
std::optional<User> find_user(db::Connection& db, std::string const& where, db::Value const& value)
{
    auto stmt = db.prepare(std::string("SELECT ") + USER_COLUMNS + " FROM users WHERE " + where);
    stmt.bind(1, value);
    if (!stmt.step())
        return std::nullopt;
    return read_user(stmt);
}

}

std::optional<User> find_user_by_email(db::Connection& db, std::string const& email)
{
    // Lookups match stored rows because create_user writes the address in the same normalized
    // form.
    return find_user(db, "email = ?", normalize_email(email));
}

std::optional<User> find_user_by_id(db::Connection& db, std::int64_t id) { return find_user(db, "id = ?", id); }

std::int64_t create_user(db::Connection& db, NewUser const& user, std::string const& created_at)
{
    // The three flags are stored as 0 or 1, and the timestamp comes from the caller rather than
    // the database.
    db.prepare(
          "INSERT INTO users (name, email, password_hash, two_factor_enabled, privacy_accepted, is_platform_admin, "
          "created_at) VALUES (?, ?, ?, ?, ?, ?, ?)")
        .bind_all(
            { user.name, normalize_email(user.email), user.password_hash, std::int64_t { user.two_factor_enabled },
                std::int64_t { user.privacy_accepted }, std::int64_t { user.is_platform_admin }, created_at })
        .run();
    // The row just inserted through this same connection, so its id is the new user's.
    return db.last_insert_id();
}

void set_password_hash(db::Connection& db, std::int64_t user_id, std::string const& password_hash)
{
    db.prepare("UPDATE users SET password_hash = ? WHERE id = ?").bind_all({ password_hash, user_id }).run();
}

void accept_privacy(db::Connection& db, std::int64_t user_id)
{
    db.prepare("UPDATE users SET privacy_accepted = 1 WHERE id = ?").bind_all({ user_id }).run();
}

nlohmann::json user_json(User const& user)
{
    return {
        { "id", user.id },
        { "name", user.name },
        { "email", user.email },
        { "privacy_accepted", user.privacy_accepted },
        { "is_platform_admin", user.is_platform_admin },
        { "two_factor_enabled", user.two_factor_enabled },
        { "created_at", user.created_at },
    };
}

std::string normalize_email(std::string const& email)
{
    auto const first = email.find_first_not_of(" \t\r\n");
    if (first == std::string::npos)
        return {};
    auto const last = email.find_last_not_of(" \t\r\n");
    std::string out = email.substr(first, last - first + 1);
    // Casting to unsigned char keeps bytes above 127 a valid argument for std::tolower.
    std::ranges::transform(out, out.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return out;
}

bool looks_like_email(std::string const& email)
{
    auto const at = email.find('@');
    if (at == std::string::npos || at == 0 || email.find('@', at + 1) != std::string::npos)
        return false;
    if (std::ranges::any_of(email, [](unsigned char c) { return std::isspace(c) != 0; }))
        return false;
    auto const dot = email.find('.', at + 2);
    return dot != std::string::npos && dot + 1 < email.size();
}

}
