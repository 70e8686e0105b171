#pragma once

#include "db/Connection.h"
#include "http/Http.h"
#include "meters/Period.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace treplinor::meters {

// Indexes and consumptions are held in thousandths.
struct Meter {
    std::int64_t id = 0;
    std::int64_t apartment_id = 0;
    std::int64_t utility_type_id = 0;
    std::optional<std::string> serial_number {};
    std::string scope {};
    std::int64_t initial_index = 0;
    std::optional<std::string> install_date {}, calibration_date {}, next_calibration_date {}, location {};
    std::string status {};
    std::optional<std::string> notes {};
    bool is_active = true;
    std::optional<std::string> deactivation_reason {}, deactivated_at {};
    std::optional<std::int64_t> final_index {}, replaced_by_meter_id {}, replaces_meter_id {};
};

struct Reading {
    std::int64_t id = 0;
    std::int64_t meter_id = 0;
    Period period {};
    std::int64_t index_value = 0;
    std::int64_t previous_index = 0;
    std::int64_t consumption = 0;
    std::optional<std::int64_t> entered_consumption {};
    bool is_reset = false;
    std::optional<std::int64_t> reset_start_index {};
    std::optional<std::string> reset_reason {};
    bool is_anomaly = false;
    std::string source {};
    std::string created_at {};
};

std::optional<Meter> find_meter(db::Connection& db, std::int64_t tenant_id, std::int64_t meter_id);
http::Json meter_json(db::Connection& db, Meter const& meter);

// The meter's readings, oldest month first.
std::vector<Reading> meter_readings(db::Connection& db, std::int64_t meter_id);
std::optional<Reading> find_reading(db::Connection& db, std::int64_t tenant_id, std::int64_t reading_id);
http::Json reading_json(Reading const& reading);

// One month's reading of a meter as typed: an index, or the month's consumption.
struct ReadingInput {
    Period period {};
    std::optional<std::int64_t> index {};
    std::optional<std::int64_t> consumption {};
    // A meter that was reset or swapped without a replacement record: the month starts from `reset_start`.
    bool reset = false;
    std::optional<std::string> reset_reason {};
    std::int64_t reset_start = 0;
    bool confirm_jump = false;
    std::string source = "admin";
};

struct ReadingSaved {
    std::int64_t reading_id = 0;
    bool created = false;
    std::vector<std::string> warnings {};
};

// Writes the month's reading, or replaces it keeping the old value in the change trail with `reason` (a default
// reason when none is given). Refuses with 422: an index below the one the month starts from unless it is a
// reset, an index above a later month's reading, and a consumption far above the meter's usual unless confirmed
// (`code` "jump_large"). A closed month is a 423.
ReadingSaved save_reading(db::Connection& db, std::int64_t tenant_id, Meter const& meter, ReadingInput const& input,
    std::optional<std::string> const& reason, std::int64_t user_id, std::string const& now);

// Removes a reading keeping it in the change trail; the next month's consumption follows from the one before.
void delete_reading(db::Connection& db, std::int64_t tenant_id, Reading const& reading, std::string const& reason,
    std::int64_t user_id, std::string const& now);

// Recomputes each reading's starting index and consumption along the meter's months.
void recompute_meter(db::Connection& db, std::int64_t meter_id, std::int64_t initial_index);

// The last index before the month (the meter's initial index when it has no earlier reading).
std::int64_t index_before(db::Connection& db, Meter const& meter, Period period);

}
