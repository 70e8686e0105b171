#pragma once

#include "db/Connection.h"

#include <cstdint>
#include <optional>
#include <string>
#include <utility>

namespace treplinor::billing {

// "Martie 2026": the month name with a capital initial, then the year.
std::string month_label(int year, int month);

// Every write that changes a month's amounts asks this first: 423 "Perioada {Month year} este închisă." when the
// month's bills were issued.
void ensure_month_open(db::Connection& db, std::int64_t tenant_id, int year, int month);

// The same for every month from the first to the last (open-ended without one), naming the earliest closed month.
void ensure_months_open(db::Connection& db, std::int64_t tenant_id, int first_year, int first_month,
    std::optional<std::pair<int, int>> last);

}
