/*
 * Declares the account records and the functions over the users table. User mirrors a stored row,
 * hash included, while NewUser carries only what create_user inserts: the id comes from the insert
 * and the timestamp from the caller.
 */
#pragma once

#include "db/Connection.h"

#include <nlohmann/json.hpp>

#include <cstdint>
#include <optional>
#include <string>

namespace treplinor::auth {

struct User {
    std::int64_t id = 0;
    std::string name;
    std::string email;
    std::string password_hash;
    bool two_factor_enabled = false;
    bool privacy_accepted = false;
    bool is_platform_admin = false;
    // Text, exactly as the caller passed it to create_user.
    std::string created_at;
};

struct NewUser {
    std::string name;
    std::string email;
    std::string password_hash;
    bool two_factor_enabled = false;
    // A new account counts as having accepted the privacy terms unless the caller clears this.
    bool privacy_accepted = true;
    bool is_platform_admin = false;
};

std::optional<User> find_user_by_email(db::Connection& db, std::string const& email);
std::optional<User> find_user_by_id(db::Connection& db, std::int64_t id);
std::int64_t create_user(db::Connection& db, NewUser const& user, std::string const& created_at);
void set_password_hash(db::Connection& db, std::int64_t user_id, std::string const& password_hash);
void accept_privacy(db::Connection& db, std::int64_t user_id);

// The user as the UI keeps it; never carries the password hash.
nlohmann::json user_json(User const& user);

// Trimmed and lower-cased; e-mails are compared this way everywhere.
std::string normalize_email(std::string const& email);
bool looks_like_email(std::string const& email);

}
