#pragma once

#include "db/Connection.h"

#include <cstdint>
#include <string>

namespace treplinor::demo {

// Bills for the demo month (the month before `now`) and the two months before it, with the by-column invoices of
// the demo month repeated in those months, so that the bills screens show three months with arrears carried.
void seed_demo_bills(db::Connection& db, std::int64_t tenant_id, std::int64_t admin_id, std::string const& now);

}
