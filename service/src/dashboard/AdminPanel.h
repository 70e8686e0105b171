#pragma once

#include "dashboard/Figures.h"

#include <nlohmann/json.hpp>

namespace treplinor::dashboard {

// The association's control panel: the working month, what needs attention and the month's key figures.
nlohmann::json admin_panel(db::Connection& db, std::int64_t tenant_id, std::string const& today);

// Collected on the fund receipts, by fund key ("rulment", "reparatii" always present).
std::map<std::string, std::int64_t> fund_balances(db::Connection& db, std::int64_t tenant_id);

}
