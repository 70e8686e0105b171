/*
 * Stores apartment parameters as dated periods and reads each apartment's values on a given day.
 * apartments_at starts from the register columns of the apartments table and overlays the
 * apartment_parameters rows in force on that date. write_parameter keeps one key's periods from
 * overlapping: it closes the earlier ones and bounds the new one by the next later start, with
 * day_before giving each end date. parameter_history lists the stored periods.
 */
#include "parameters/ParameterStore.h"

#include <chrono>
#include <cstdio>
#include <unordered_map>

namespace treplinor::parameters {

namespace {

// The register keeps persons whole, shares in ten-thousandths and the surface in thousandths of m².
ParameterValues register_values(std::int64_t persons, std::int64_t shares, std::int64_t surface_thousandths)
{
    // Keys the register has no column for stay 0 until a dated row sets them.
    ParameterValues values {};
    // All keys are held in ten-thousandths: 3 persons become 30000, and 52500 thousandths of m²
    // become 525000. Total and useful surface both start from the one register surface.
    values[index_of(ParameterKey::Persons)] = persons * 10'000;
    values[index_of(ParameterKey::Quota)] = shares;
    values[index_of(ParameterKey::SurfaceTotal)] = surface_thousandths * 10;
    values[index_of(ParameterKey::SurfaceUseful)] = surface_thousandths * 10;
    return values;
}

}

std::string day_before(std::string const& iso_date)
{
    int year = 0, month = 0, day = 0;
    std::sscanf(iso_date.c_str(), "%d-%d-%d", &year, &month, &day);
    std::chrono::sys_days const date = std::chrono::year_month_day { std::chrono::year(year),
        std::chrono::month(static_cast<unsigned>(month)), std::chrono::day(static_cast<unsigned>(day)) };
    // Calendar arithmetic through sys_days handles month and year rollover, so a first of March
    // gives the last day of February, the 29th in a leap year.
    std::chrono::year_month_day const before { date - std::chrono::days(1) };
    char text[16];
    std::snprintf(text, sizeof text, "%04d-%02u-%02u", static_cast<int>(before.year()),
        static_cast<unsigned>(before.month()), static_cast<unsigned>(before.day()));
    return text;
}

std::vector<ApartmentParameters> apartments_at(db::Connection& db, std::int64_t tenant_id, std::string const& date)
{
    // Sized up front: growing a vector of thousands of apartments copies them over and over.
    auto const count = static_cast<std::size_t>(
        db.query_int("SELECT COUNT(*) FROM apartments WHERE tenant_id = ?", { tenant_id }).value_or(0));
    std::vector<ApartmentParameters> rows;
    rows.reserve(count);
    // Maps an apartment id to its index in rows, so each dated value finds its row in one lookup.
    std::unordered_map<std::int64_t, std::size_t> position;
    position.reserve(count);
    auto apartments = db.prepare(
        "SELECT a.id, a.building_id, b.name, a.staircase_id, s.name, a.number, a.is_active, a.is_exempt, "
        "a.person_count, a.shares, a.surface_mp FROM apartments AS a "
        "JOIN buildings AS b ON b.id = a.building_id JOIN staircases AS s ON s.id = a.staircase_id "
        "WHERE a.tenant_id = ? ORDER BY a.building_id, a.staircase_id, CAST(a.number AS INTEGER), a.number, a.id");
    apartments.bind_all({ tenant_id });
    while (apartments.step()) {
        position[apartments.int64(0)] = rows.size();
        rows.push_back({ apartments.int64(0), apartments.int64(1), apartments.text(2), apartments.int64(3),
            apartments.text(4), apartments.text(5), apartments.int64(6) != 0, apartments.int64(7) != 0,
            register_values(apartments.int64(8), apartments.int64(9), apartments.int64(10)) });
    }
    // Later starts overwrite earlier ones, so each key ends at the value with the latest start not after the date.
    auto values = db.prepare("SELECT apartment_id, param_key, value FROM apartment_parameters "
                             "WHERE tenant_id = ? AND valid_from <= ? ORDER BY valid_from");
    // valid_from <= ? compares ISO date text, which orders the same way as the dates.
    values.bind_all({ tenant_id, date });
    while (values.step()) {
        auto const found = position.find(values.int64(0));
        auto const key = parse_parameter_key(values.text(1));
        // Rows for apartments outside the list, or with a key name parse_parameter_key does not
        // know, are skipped.
        if (found != position.end() && key)
            rows[found->second].values[index_of(*key)] = values.int64(2);
    }
    return rows;
}

void write_parameter(db::Connection& db, std::int64_t tenant_id, ParameterWrite const& change,
    std::string const& valid_from, std::optional<std::string> const& note, std::optional<std::int64_t> user_id,
    std::string const& now)
{
    std::string const key(info_of(change.key).name);
    db::Value const note_value = note ? db::Value(*note) : db::Value(nullptr);
    // A row starting on the same day is replaced in place and keeps its end, so saving again for
    // the same start adds no period.
    auto const same_start = db.query_int(
        "SELECT id FROM apartment_parameters WHERE apartment_id = ? AND param_key = ? AND valid_from = ?",
        { change.apartment_id, key, valid_from });
    if (same_start) {
        db.prepare("UPDATE apartment_parameters SET value = ?, note = ?, created_by = ?, created_at = ? WHERE id = ?")
            .bind_all({ change.value.units(), note_value, user_id ? db::Value(*user_id) : db::Value(nullptr), now,
                *same_start })
            .run();
        return;
    }
    // Each earlier period that is open, or ends on or after the new start, is cut to end the day
    // before. A row open from January and a write from March leave January's row ending on the
    // last day of February.
    db.prepare("UPDATE apartment_parameters SET valid_until = ? WHERE apartment_id = ? AND param_key = ? "
               "AND valid_from < ? AND (valid_until IS NULL OR valid_until >= ?)")
        .bind_all({ day_before(valid_from), change.apartment_id, key, valid_from, valid_from })
        .run();
    // An aggregate with no GROUP BY gives one row even when nothing matches. So step() finds a
    // row, and a NULL minimum means there is no later period and the new one stays open.
    auto next = db.prepare("SELECT MIN(valid_from) FROM apartment_parameters WHERE apartment_id = ? AND param_key = ? "
                           "AND valid_from > ?");
    next.bind_all({ change.apartment_id, key, valid_from });
    next.step();
    // A later period starting in June makes the new one end on the last day of May.
    db::Value const until = next.is_null(0) ? db::Value(nullptr) : db::Value(day_before(next.text(0)));
    db.prepare("INSERT INTO apartment_parameters (tenant_id, apartment_id, param_key, value, valid_from, valid_until, "
               "note, created_by, created_at) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?)")
        .bind_all({ tenant_id, change.apartment_id, key, change.value.units(), valid_from, until, note_value,
            user_id ? db::Value(*user_id) : db::Value(nullptr), now })
        .run();
}

std::vector<HistoryItem> parameter_history(db::Connection& db, std::int64_t tenant_id, std::int64_t apartment_id)
{
    std::vector<HistoryItem> items;
    // Ordered by key, then start, so each key's periods come out together and in time order; rows
    // with unknown key names are skipped below.
    auto stmt = db.prepare("SELECT param_key, value, valid_from, valid_until, note FROM apartment_parameters "
                           "WHERE tenant_id = ? AND apartment_id = ? ORDER BY param_key, valid_from");
    stmt.bind_all({ tenant_id, apartment_id });
    while (stmt.step()) {
        auto const key = parse_parameter_key(stmt.text(0));
        if (!key)
            continue;
        items.push_back({ *key, ParameterValue::from_units(stmt.int64(1)), stmt.text(2),
            stmt.is_null(3) ? std::nullopt : std::optional(stmt.text(3)),
            stmt.is_null(4) ? std::nullopt : std::optional(stmt.text(4)) });
    }
    return items;
}

}
