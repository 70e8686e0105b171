#pragma once

#include "db/Connection.h"

#include <cstdint>
#include <string>

namespace treplinor::demo {

// A month of supplier invoices on the association (the month before `now`), some distributed by their column,
// some cut into lines of their own, with the suppliers behind them.
void seed_demo_invoices(db::Connection& db, std::int64_t tenant_id, std::string const& now);

}
