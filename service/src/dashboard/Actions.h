#pragma once

#include "dashboard/Figures.h"

#include <nlohmann/json.hpp>

namespace treplinor::dashboard {

// What needs the administrator's attention in the working month, most urgent first; empty when nothing is due.
nlohmann::json month_actions(db::Connection& db, std::int64_t tenant_id, Month month, std::string const& today);

}
