#pragma once

#include "db/Connection.h"

#include <cstdint>
#include <string>

namespace treplinor::demo {

// Every unit of the association gets its owner as primary contact and the family that fills its declared persons,
// with one declaration for the current month; a few units show a tenant, a moved-out owner and a pending person.
void seed_demo_residents(db::Connection& db, std::int64_t tenant_id, std::string const& now);

}
