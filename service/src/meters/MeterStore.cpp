/*
 * Reads and writes meters and their monthly readings, and validates and stores one month's
 * reading. save_reading finds the month's earlier, same and later readings, derives the start and
 * new index, and refuses a decrease, an index past a later fixed reading, or an unconfirmed large
 * jump. It then updates or inserts the row, logging any replaced values in meter_reading_changes.
 * Each reading's previous_index and consumption chain from the reading before, and recompute_meter
 * walks the months in order to restore that chain after a mid-history write or a deletion. Values
 * are integer thousandths, shown through money::Quantity.
 */
#include "meters/MeterStore.h"

#include "billing/ClosedMonths.h"
#include "http/ApiError.h"
#include "money/Scaled.h"

#include <algorithm>

namespace treplinor::meters {

using http::ApiError;
using http::Json;

namespace {

// The reason written to the change trail when a reading is replaced and the caller gives none.
constexpr char const* DEFAULT_CHANGE_REASON = "Citire înlocuită";
// Earlier months a jump is measured against.
constexpr int JUMP_HISTORY = 12;

// A NULL column becomes nullopt rather than empty text.
std::optional<std::string> optional_text(db::Statement& stmt, int column)
{
    return stmt.is_null(column) ? std::nullopt : std::optional(stmt.text(column));
}

// A NULL column becomes nullopt rather than zero.
std::optional<std::int64_t> optional_int(db::Statement& stmt, int column)
{
    return stmt.is_null(column) ? std::nullopt : std::optional(stmt.int64(column));
}

// Turns an empty optional into SQL NULL for binding, so optional columns stay NULL instead of 0 or
// empty text.
db::Value value_of(std::optional<std::int64_t> const& value) { return value ? db::Value(*value) : db::Value(nullptr); }
db::Value value_of(std::optional<std::string> const& value) { return value ? db::Value(*value) : db::Value(nullptr); }

// The starting index a reset reading keeps; none otherwise.
db::Value reset_start_value(ReadingInput const& input)
{
    // A non-reset row stores NULL here even when reset_start holds a value, so only reset rows
    // carry a start index.
    if (!input.reset)
        return nullptr;
    return input.reset_start;
}

std::string quantity_text(std::int64_t units) { return money::Quantity::from_units(units).to_string(); }

Json quantity_json(std::optional<std::int64_t> const& units)
{
    return units ? money::Quantity::from_units(*units).to_json() : Json(nullptr);
}

// The column order must match the indexes read in reading_from. The trailing space lets callers
// append a WHERE clause directly.
constexpr char const* SELECT_READING
    = "SELECT id, meter_id, period_year, period_month, index_value, previous_index, consumption, entered_consumption, "
      "is_reset, reset_start_index, reset_reason, is_anomaly, source, created_at FROM meter_readings ";

Reading reading_from(db::Statement& stmt)
{
    return { .id = stmt.int64(0),
        .meter_id = stmt.int64(1),
        .period = { static_cast<int>(stmt.int64(2)), static_cast<int>(stmt.int64(3)) },
        .index_value = stmt.int64(4),
        .previous_index = stmt.int64(5),
        .consumption = stmt.int64(6),
        .entered_consumption = optional_int(stmt, 7),
        .is_reset = stmt.int64(8) != 0,
        .reset_start_index = optional_int(stmt, 9),
        .reset_reason = optional_text(stmt, 10),
        .is_anomaly = stmt.int64(11) != 0,
        .source = stmt.text(12),
        .created_at = stmt.text(13) };
}

// Positive monthly consumptions of the meter, and of the one it replaced, before the month: the meter's usual.
std::vector<std::int64_t> usual_consumptions(db::Connection& db, Meter const& meter, Period period)
{
    // The SQL month ordinal must agree with Period::ordinal() for "< ?" to select only earlier
    // months. Without a predecessor, 0 is bound in its place. Months with zero or negative
    // consumption, such as a reset month, are left out.
    auto stmt = db.prepare("SELECT consumption FROM meter_readings WHERE meter_id IN (?, ?) AND consumption > 0 AND "
                           "period_year * 12 + period_month - 1 < ? ORDER BY period_year DESC, period_month DESC "
                           "LIMIT ?");
    stmt.bind_all({ meter.id, meter.replaces_meter_id.value_or(0), std::int64_t { period.ordinal() },
        std::int64_t { JUMP_HISTORY } });
    std::vector<std::int64_t> values;
    while (stmt.step())
        values.push_back(stmt.int64(0));
    return values;
}

// Twice the median, so that an even count's mean of the two middle values stays whole.
std::optional<std::int64_t> double_median(std::vector<std::int64_t> values)
{
    // Fewer than three values give no median, so save_reading skips the jump check. Example:
    // {4,10,6,8} sorts to {4,6,8,10}, middle is 2, and the result is 6+8 = 14, twice the median of
    // 7.
    if (values.size() < 3)
        return std::nullopt;
    std::ranges::sort(values);
    auto const middle = values.size() / 2;
    return values.size() % 2 == 1 ? 2 * values[middle] : values[middle - 1] + values[middle];
}

// Called before the UPDATE or DELETE, so the old index and consumption still come from the stored
// row. A user id of zero or less is stored as NULL.
void record_change(db::Connection& db, std::int64_t tenant_id, Reading const& old, std::string const& action,
    std::optional<std::int64_t> new_index, std::string const& reason, std::int64_t user_id, std::string const& now)
{
    db.prepare("INSERT INTO meter_reading_changes (tenant_id, meter_id, reading_id, period_year, period_month, action, "
               "old_index, old_consumption, new_index, reason, changed_by, changed_at) "
               "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)")
        .bind_all({ tenant_id, old.meter_id, old.id, std::int64_t { old.period.year },
            std::int64_t { old.period.month }, action, old.index_value, old.consumption, value_of(new_index), reason,
            user_id > 0 ? db::Value(user_id) : db::Value(nullptr), now })
        .run();
}

}

// Filtering on tenant_id means a meter of another tenant is reported as not found.
std::optional<Meter> find_meter(db::Connection& db, std::int64_t tenant_id, std::int64_t meter_id)
{
    auto stmt = db.prepare(
        "SELECT id, apartment_id, utility_type_id, serial_number, scope, initial_index, install_date, "
        "calibration_date, "
        "next_calibration_date, location, status, notes, is_active, deactivation_reason, deactivated_at, final_index, "
        "replaced_by_meter_id, replaces_meter_id FROM meters WHERE id = ? AND tenant_id = ?");
    stmt.bind_all({ meter_id, tenant_id });
    if (!stmt.step())
        return std::nullopt;
    return Meter { .id = stmt.int64(0),
        .apartment_id = stmt.int64(1),
        .utility_type_id = stmt.int64(2),
        .serial_number = optional_text(stmt, 3),
        .scope = stmt.text(4),
        .initial_index = stmt.int64(5),
        .install_date = optional_text(stmt, 6),
        .calibration_date = optional_text(stmt, 7),
        .next_calibration_date = optional_text(stmt, 8),
        .location = optional_text(stmt, 9),
        .status = stmt.text(10),
        .notes = optional_text(stmt, 11),
        .is_active = stmt.int64(12) != 0,
        .deactivation_reason = optional_text(stmt, 13),
        .deactivated_at = optional_text(stmt, 14),
        .final_index = optional_int(stmt, 15),
        .replaced_by_meter_id = optional_int(stmt, 16),
        .replaces_meter_id = optional_int(stmt, 17) };
}

// latest_reading is the reading of the latest period, or null when the meter has none.
Json meter_json(db::Connection& db, Meter const& meter)
{
    Json latest = nullptr;
    auto stmt = db.prepare("SELECT id, index_value, period_year, period_month FROM meter_readings WHERE meter_id = ? "
                           "ORDER BY period_year DESC, period_month DESC LIMIT 1");
    stmt.bind(1, meter.id);
    if (stmt.step())
        latest = { { "id", stmt.int64(0) }, { "index_value", money::Quantity::from_units(stmt.int64(1)).to_json() },
            { "period", { { "year", stmt.int64(2) }, { "month", stmt.int64(3) } } } };
    return { { "id", meter.id }, { "apartment_id", meter.apartment_id }, { "utility_type_id", meter.utility_type_id },
        { "serial_number", meter.serial_number ? Json(*meter.serial_number) : Json(nullptr) }, { "scope", meter.scope },
        { "is_active", meter.is_active },
        { "initial_index", money::Quantity::from_units(meter.initial_index).to_json() },
        { "install_date", meter.install_date ? Json(*meter.install_date) : Json(nullptr) },
        { "calibration_date", meter.calibration_date ? Json(*meter.calibration_date) : Json(nullptr) },
        { "next_calibration_date", meter.next_calibration_date ? Json(*meter.next_calibration_date) : Json(nullptr) },
        { "location", meter.location ? Json(*meter.location) : Json(nullptr) }, { "status", meter.status },
        { "notes", meter.notes ? Json(*meter.notes) : Json(nullptr) }, { "latest_reading", latest },
        { "deactivation_reason", meter.deactivation_reason ? Json(*meter.deactivation_reason) : Json(nullptr) },
        { "deactivated_at", meter.deactivated_at ? Json(*meter.deactivated_at) : Json(nullptr) },
        { "final_index", quantity_json(meter.final_index) },
        { "replaced_by_meter_id", meter.replaced_by_meter_id ? Json(*meter.replaced_by_meter_id) : Json(nullptr) },
        { "replaces_meter_id", meter.replaces_meter_id ? Json(*meter.replaces_meter_id) : Json(nullptr) } };
}

// The oldest-first order is relied on by recompute_meter's chaining and by save_reading's previous
// and next scan.
std::vector<Reading> meter_readings(db::Connection& db, std::int64_t meter_id)
{
    auto stmt = db.prepare(std::string(SELECT_READING) + "WHERE meter_id = ? ORDER BY period_year, period_month");
    stmt.bind(1, meter_id);
    std::vector<Reading> readings;
    while (stmt.step())
        readings.push_back(reading_from(stmt));
    return readings;
}

// Scoped to the tenant like find_meter: another tenant's reading is nullopt.
std::optional<Reading> find_reading(db::Connection& db, std::int64_t tenant_id, std::int64_t reading_id)
{
    auto stmt = db.prepare(std::string(SELECT_READING) + "WHERE id = ? AND tenant_id = ?");
    stmt.bind_all({ reading_id, tenant_id });
    if (!stmt.step())
        return std::nullopt;
    return reading_from(stmt);
}

// The period is emitted both as top-level year and month and as a nested object. A missing reset
// reason becomes JSON null.
Json reading_json(Reading const& reading)
{
    return { { "id", reading.id }, { "meter_id", reading.meter_id }, { "year", reading.period.year },
        { "month", reading.period.month },
        { "period", { { "year", reading.period.year }, { "month", reading.period.month } } },
        { "index_value", money::Quantity::from_units(reading.index_value).to_json() },
        { "previous_index", money::Quantity::from_units(reading.previous_index).to_json() },
        { "consumption", money::Quantity::from_units(reading.consumption).to_json() }, { "is_reset", reading.is_reset },
        { "reset_reason", reading.reset_reason ? Json(*reading.reset_reason) : Json() },
        { "anomaly", reading.is_anomaly }, { "source", reading.source }, { "created_at", reading.created_at } };
}

// Returns the stored index itself, with no regard to resets. Falls back to initial_index when no
// earlier month exists.
std::int64_t index_before(db::Connection& db, Meter const& meter, Period period)
{
    return db
        .query_int("SELECT index_value FROM meter_readings WHERE meter_id = ? AND period_year * 12 + period_month - 1 "
                   "< ? ORDER BY period_year DESC, period_month DESC LIMIT 1",
            { meter.id, std::int64_t { period.ordinal() } })
        .value_or(meter.initial_index);
}

// Walks the readings oldest first, carrying each computed index as the next month's start.
// Example: initial 100, January index 150, February entered consumption 30. February becomes
// 150→180. If January later becomes 160, February becomes 160→190. Only rows whose values differ
// are written.
void recompute_meter(db::Connection& db, std::int64_t meter_id, std::int64_t initial_index)
{
    auto previous = initial_index;
    for (auto const& reading : meter_readings(db, meter_id)) {
        // A reset row starts from its own stored start, or 0 when none is stored, and ignores the
        // month before.
        auto const start = reading.is_reset ? reading.reset_start_index.value_or(0) : previous;
        // A reading typed as consumption keeps that consumption and moves its index with the
        // start. A reading typed as an index keeps the index, and its consumption absorbs the
        // change.
        auto const index = reading.entered_consumption ? start + *reading.entered_consumption : reading.index_value;
        if (start != reading.previous_index || index != reading.index_value || index - start != reading.consumption) {
            db.prepare("UPDATE meter_readings SET previous_index = ?, index_value = ?, consumption = ? WHERE id = ?")
                .bind_all({ start, index, index - start, reading.id })
                .run();
        }
        previous = index;
    }
}

// ensure_month_open runs first so a closed month fails before any read or write.
ReadingSaved save_reading(db::Connection& db, std::int64_t tenant_id, Meter const& meter, ReadingInput const& input,
    std::optional<std::string> const& reason, std::int64_t user_id, std::string const& now)
{
    billing::ensure_month_open(db, tenant_id, input.period.year, input.period.month);
    auto const readings = meter_readings(db, meter.id);
    Reading const* existing = nullptr;
    Reading const* previous = nullptr;
    Reading const* next = nullptr;
    // Because readings are ascending, previous ends as the latest earlier month and next as the
    // first later one.
    for (auto const& reading : readings) {
        if (reading.period < input.period)
            previous = &reading;
        else if (reading.period == input.period)
            existing = &reading;
        else if (!next)
            next = &reading;
    }
    // Example: no reset, previous index 1200 and consumption 300 give an index of 1500. With
    // neither index nor consumption, the index equals the start and the consumption is zero.
    auto const start = input.reset ? input.reset_start : (previous ? previous->index_value : meter.initial_index);
    auto const index = input.consumption ? start + *input.consumption : input.index.value_or(start);
    // Names the input field the validation errors point at, matching what the user typed.
    auto const field = input.consumption ? "consumption" : "index_value";

    // A reset lowers the start itself, so a reset reading may fall below the previous month
    // without failing here.
    if (index < start) {
        auto const message = input.reset ? "Indexul nou (" + quantity_text(index)
                + ") este sub indexul de pornire al contorului (" + quantity_text(start) + ")."
                                         : "Indexul nou (" + quantity_text(index)
                + ") este mai mic decât ultimul index înregistrat (" + quantity_text(start)
                + "). Dacă contorul a fost înlocuit sau a revenit la zero, marchează-l ca resetat.";
        throw ApiError::validation(field, message).with_field("code", "index_decrease");
    }
    // Only a later reading with a fixed index can be overtaken. Reset rows start on their own, and
    // consumption-typed rows move with the recompute below.
    if (next && !next->is_reset && !next->entered_consumption && next->index_value < index) {
        auto const later = billing::month_label(next->period.year, next->period.month);
        throw ApiError::validation(field,
            "Indexul nou (" + quantity_text(index) + ") depășește citirea din " + later + " ("
                + quantity_text(next->index_value) + ").")
            .with_field("code", "index_above_next");
    }

    ReadingSaved saved;
    auto const consumption = index - start;
    bool anomaly = false;
    // Example: a median of 10 units gives twice_median 20000. A consumption of 35000 gives 70000,
    // which exceeds 60000, and 70000 − 20000 = 50000 exceeds 4000, so the reading is flagged.
    if (auto const twice_median = double_median(usual_consumptions(db, meter, input.period))) {
        // consumption > 3 × median and consumption − median > 2, kept whole by doubling both sides.
        if (2 * consumption > 3 * *twice_median && 2 * consumption - *twice_median > 4'000) {
            // Rounds the doubled median back up by half for display.
            auto const usual = quantity_text((*twice_median + 1) / 2);
            // The caller must resend with confirm_jump set. The row is then saved with is_anomaly
            // and a warning instead of the error.
            if (!input.confirm_jump) {
                throw ApiError::validation(field,
                    "Consumul de " + quantity_text(consumption) + " depășește semnificativ obișnuitul contorului ("
                        + usual + "). Verifică indexul și confirmă dacă e corect.")
                    .with_field("code", "jump_large");
            }
            anomaly = true;
            saved.warnings.push_back("Consum neobișnuit de mare, confirmat: " + quantity_text(consumption) + " față de "
                + usual + " de obicei.");
        }
    }

    auto const entered = input.consumption;
    // A reason sent without the reset flag is dropped.
    auto const reset_reason = input.reset ? input.reset_reason : std::nullopt;
    // Logging comes before the UPDATE so the trail holds the values being replaced.
    if (existing) {
        record_change(
            db, tenant_id, *existing, "corrected", index, reason.value_or(DEFAULT_CHANGE_REASON), user_id, now);
        db.prepare("UPDATE meter_readings SET index_value = ?, previous_index = ?, consumption = ?, "
                   "entered_consumption = ?, is_reset = ?, reset_start_index = ?, reset_reason = ?, is_anomaly = ?, "
                   "source = ?, updated_at = ? WHERE id = ?")
            .bind_all(
                { index, start, consumption, value_of(entered), std::int64_t { input.reset }, reset_start_value(input),
                    value_of(reset_reason), std::int64_t { anomaly }, input.source, now, existing->id })
            .run();
        saved.reading_id = existing->id;
    } else {
        db.prepare("INSERT INTO meter_readings (tenant_id, meter_id, period_year, period_month, index_value, "
                   "previous_index, consumption, entered_consumption, is_reset, reset_start_index, reset_reason, "
                   "is_anomaly, source, created_by, created_at, updated_at) "
                   "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)")
            .bind_all({ tenant_id, meter.id, std::int64_t { input.period.year }, std::int64_t { input.period.month },
                index, start, consumption, value_of(entered), std::int64_t { input.reset }, reset_start_value(input),
                value_of(reset_reason), std::int64_t { anomaly }, input.source,
                user_id > 0 ? db::Value(user_id) : db::Value(nullptr), now, now })
            .run();
        // Read straight after the INSERT, before any other statement on the connection.
        saved.reading_id = db.last_insert_id();
        saved.created = true;
    }
    // Earlier months never depend on this one. Later months are rechained only when one exists.
    if (next)
        recompute_meter(db, meter.id, meter.initial_index);
    return saved;
}

// Logs the reading, deletes it, then rechains the meter so the following month starts from the
// reading before the deleted one.
void delete_reading(db::Connection& db, std::int64_t tenant_id, Reading const& reading, std::string const& reason,
    std::int64_t user_id, std::string const& now)
{
    billing::ensure_month_open(db, tenant_id, reading.period.year, reading.period.month);
    // Looked up only for its initial index. If the meter is not found, the rechain starts from 0.
    auto const meter = find_meter(db, tenant_id, reading.meter_id);
    record_change(db, tenant_id, reading, "deleted", std::nullopt, reason, user_id, now);
    db.prepare("DELETE FROM meter_readings WHERE id = ?").bind(1, reading.id).run();
    recompute_meter(db, reading.meter_id, meter ? meter->initial_index : 0);
}

}
