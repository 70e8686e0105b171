#pragma once

#include "db/Connection.h"
#include "distribution/Engine.h"
#include "meters/ConsumptionSource.h"

#include <nlohmann/json.hpp>

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace treplinor::billing {

enum class Fund { Expenses, RepairFund, RollingFund };

// By the column's name: "fond repar…"/"fond de repar…" is the repair fund, "fond rul…"/"fond de rul…" the rolling
// fund, anything else an ordinary expense.
Fund fund_of_column(std::string_view name);
std::string_view fund_key(Fund fund);

// One amount of the month as the engine distributed it: a distribution line, or an invoice on its column.
struct PlannedLine {
    std::string description;
    std::int64_t category_id = 0;
    std::string category_name;
    Fund fund = Fund::Expenses;
    std::string method;
    std::int64_t invoice_id = 0;
    std::string invoice_number;
    std::string provider_name;
    std::int64_t invoice_total = 0;
    std::optional<std::string> consumption_unit; // per_consumption: the utility type's unit
    distribution::Distribution result;
};

struct CheckItem {
    std::string label;
    std::string group;
    std::optional<std::int64_t> apartment_id;
    std::optional<std::int64_t> utility_type_id;
};

struct Check {
    std::string code;
    std::string message;
    std::vector<CheckItem> items;
    std::int64_t count = 0;
};

// Everything generation would charge for a month, computed by the distribution engine, with every reason it
// would refuse.
struct MonthPlan {
    std::vector<distribution::Apartment> apartments; // the register on the month's first day, in apartment order
    std::vector<PlannedLine> lines;
    std::int64_t invoice_count = 0;
    bool is_closed = false;
    std::int64_t existing_bills = 0;
    std::vector<Check> blockers;
    std::vector<Check> warnings;
};

MonthPlan plan_month(
    db::Connection& db, std::int64_t tenant_id, int year, int month, meters::ConsumptionSource const& consumption);

nlohmann::json checks_json(MonthPlan const& plan);

struct Actor {
    std::int64_t user_id = 0;
    std::string now; // ISO timestamp
    std::string today; // ISO date
};

// Writes the month's bills inside the caller's transaction; refuses as the checks say (423, 422, 409).
// Returns the number of bills written.
std::int64_t generate_bills(db::Connection& db, std::int64_t tenant_id, int year, int month,
    meters::ConsumptionSource const& consumption, Actor const& actor, std::vector<std::string>& warnings);

// Deletes the month's bills inside the caller's transaction, restoring the bills they carried and releasing their
// penalties. Returns the number deleted.
std::int64_t delete_bills(db::Connection& db, std::int64_t tenant_id, int year, int month);

// The date `days` after an ISO date.
std::string add_days(std::string const& iso_date, int days);

}
