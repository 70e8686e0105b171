#pragma once

#include "db/Connection.h"

#include <nlohmann/json.hpp>

#include <cstdint>

namespace treplinor::distribution {

// Every invoice distributed in the month, with this month's amount, its lines and what is left to distribute,
// sorted by issue date, number and id.
nlohmann::json month_overview(db::Connection& db, std::int64_t tenant_id, int year, int month);

}
