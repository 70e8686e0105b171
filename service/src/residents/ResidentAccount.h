#pragma once

#include "app/ServiceContext.h"
#include "db/Connection.h"

#include <cstdint>
#include <string>

namespace treplinor::residents {

struct AccountRequest {
    std::int64_t tenant_id = 0;
    std::int64_t apartment_id = 0;
    std::string email;
    std::string name;
};

// The user who signs in for a resident: a new account gets a generated password by e-mail; an address that
// already has an account is only linked, its password untouched. Either way the user joins the association as
// a resident of the unit (an existing member keeps their role). Runs inside the caller's transaction.
std::int64_t open_resident_account(db::Connection& db, app::ServiceContext& context, AccountRequest const& request);

}
