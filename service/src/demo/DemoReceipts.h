#pragma once

#include "db/Connection.h"

#include <cstdint>
#include <string>

namespace treplinor::demo {

// Receipts paying the latest bills of some apartments in full and of others in part, so the receipts, the cash
// book and the apartments' accounts have something to show while arrears remain.
void seed_demo_receipts(db::Connection& db, std::int64_t tenant_id, std::int64_t admin_id, std::string const& now);

}
