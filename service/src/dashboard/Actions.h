#pragma once

#include "dashboard/Figures.h"

#include <nlohmann/json.hpp>

namespace treplinor::dashboard {

// What needs the administrator's attention in the working month, most urgent first; empty when nothing is due.
// `debtors`: the apartments that owe, already counted for the panel's figures.
nlohmann::json month_actions(
    db::Connection& db, std::int64_t tenant_id, Month month, std::string const& today, std::int64_t debtors);

}
