#pragma once

#include "auth/PasswordHasher.h"
#include "db/Connection.h"
#include "demo/DemoSettings.h"

#include <string>
#include <vector>

namespace treplinor::demo {

struct DemoAccount {
    std::string local_part; // "demo." followed by lower-case letters
    std::string name;
    std::string role; // in the main demo association
    bool two_factor = false;
    bool platform_admin = false;
};

std::vector<DemoAccount> const& demo_accounts();
std::string demo_email(DemoAccount const& account, DemoSettings const& settings);

// Seeds two demo associations, their apartments and one account per role; does nothing on a database that already
// has users or associations. Returns whether it seeded.
bool seed_demo(
    db::Connection& db, auth::PasswordHasher const& hasher, DemoSettings const& settings, std::string const& now);

}
