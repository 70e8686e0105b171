#pragma once

#include "app/ServiceContext.h"
#include "db/Connection.h"
#include "meters/Period.h"
#include "routes/RouteRegistry.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace treplinor::meters {

struct GridFilter {
    std::optional<std::int64_t> building_id {}, staircase_id {}, utility_type_id {};
    std::string status {}; // "", "missing", "read", "convention", "anomaly"
    std::string search {}; // apartment number or serial
};

struct MonthReading {
    std::int64_t id = 0;
    std::int64_t index = 0;
    std::int64_t consumption = 0;
    bool anomaly = false;
};

// One meter of a grid row in the month.
struct GridCell {
    std::int64_t meter_id = 0;
    std::int64_t utility_type_id = 0;
    int slot = 0;
    std::optional<std::string> serial {};
    std::int64_t initial_index = 0;
    std::optional<MonthReading> reading {};
    std::optional<std::int64_t> convention {}; // quantity billed on a convention when the month has no reading
    bool missing() const { return !reading && !convention; }
};

// One apartment with its meters, in the grid's order: building, staircase, number compared as numbers, id.
struct GridRow {
    std::int64_t id = 0;
    std::int64_t building_id = 0;
    std::int64_t staircase_id = 0;
    std::string building {}, staircase {}, number {};
    std::vector<GridCell> meters {};

    bool complete() const;
    bool covered() const;
    bool anomaly() const;
};

// The apartments with meters in use that pass the building, staircase and utility filters, and the status and
// search when `narrow` is set.
std::vector<GridRow> grid_rows(
    db::Connection& db, std::int64_t tenant_id, Period period, GridFilter const& filter, bool narrow);

void register_grid_routes(routes::RouteRegistry& registry, app::ServiceContext& context);

}
