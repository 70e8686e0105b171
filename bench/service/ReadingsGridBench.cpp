// Latency of the meter readings grid on an association of 5,000 apartments with three meters each and two years of
// monthly readings, asked over HTTP on loopback as the readings screen asks it (p50 and p99), and the time to save
// 1,000 typed values in the screen's batches of 200.
#include "BenchService.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <random>

namespace {

using nlohmann::json;
using namespace treplinor;
using bench::insert;

// 25 × 4 × 50 give 5,000 apartments; three meters each make 15,000 meters.
constexpr int BUILDINGS = 25;
constexpr int STAIRCASES_PER_BUILDING = 4;
constexpr int APARTMENTS_PER_STAIRCASE = 50;
constexpr int HISTORY_MONTHS = 24;
constexpr int YEAR = 2026;
constexpr int MONTH = 3;
constexpr char const* NOW = "2026-03-20T08:00:00Z";

// 1,000 values in batches of 200 mean five import requests.
constexpr std::size_t TYPED_VALUES = 1000;
constexpr std::size_t BATCH_ROWS = 200;

// Meters that have no reading for the month yet, as the screen would list them for typing.
std::vector<std::int64_t> unread_meters;

// The association with its apartments, cold water, hot water and gas meters on each, their readings up to the month
// (which two apartments in three already sent) and a convention on every twentieth apartment.
std::int64_t seed(db::Connection& db, std::int64_t user_id)
{
    // One transaction for the whole seed, committed at the end.
    db::Transaction transaction(db);
    auto const tenant
        = insert(db, "INSERT INTO tenants (name, slug, created_at) VALUES ('Asociația Mare', 'mare', ?)", { NOW });
    insert(db, "INSERT INTO tenant_users (tenant_id, user_id, role) VALUES (?, ?, 'admin')", { tenant, user_id });
    std::vector<std::int64_t> utilities;
    for (auto const* name : { "Apă rece", "Apă caldă", "Gaze" })
        utilities.push_back(insert(db,
            "INSERT INTO utility_types (tenant_id, name, unit, created_at, updated_at) VALUES (?, ?, 'mc', ?, ?)",
            { tenant, std::string(name), NOW, NOW }));
    // A fixed seed gives the same consumptions on every run.
    std::mt19937 random(2000);
    int count = 0;
    for (int b = 0; b < BUILDINGS; ++b) {
        auto const building
            = insert(db, "INSERT INTO buildings (tenant_id, name, created_at, updated_at) VALUES (?, ?, ?, ?)",
                { tenant, "Bloc " + std::to_string(b + 1), NOW, NOW });
        for (int s = 0; s < STAIRCASES_PER_BUILDING; ++s) {
            auto const staircase = insert(db,
                "INSERT INTO staircases (tenant_id, building_id, name, created_at, updated_at) VALUES (?, ?, ?, ?, ?)",
                { tenant, building, "Scara " + std::to_string(s + 1), NOW, NOW });
            for (int a = 0; a < APARTMENTS_PER_STAIRCASE; ++a, ++count) {
                auto const apartment = insert(db,
                    "INSERT INTO apartments (tenant_id, building_id, staircase_id, number, person_count, created_at, "
                    "updated_at) VALUES (?, ?, ?, ?, 2, ?, ?)",
                    { tenant, building, staircase, std::to_string(a + 1), NOW, NOW });
                // One meter per utility; the serial joins the utility id and apartment id, so it
                // is distinct for each pair.
                for (auto const utility : utilities) {
                    auto const meter = insert(db,
                        "INSERT INTO meters (tenant_id, apartment_id, utility_type_id, serial_number, install_date, "
                        "created_at, updated_at) VALUES (?, ?, ?, ?, '2023-01-01', ?, ?)",
                        { tenant, apartment, utility, "S" + std::to_string(utility) + "-" + std::to_string(apartment),
                            NOW, NOW });
                    std::int64_t index = 0;
                    // Apartments with count % 3 == 0 get 24 months ending in February, the rest 25
                    // months up to March itself, so 1,667 apartments leave 5,001 meters unread.
                    int const months = HISTORY_MONTHS + (count % 3 == 0 ? 0 : 1);
                    if (months == HISTORY_MONTHS)
                        unread_meters.push_back(meter);
                    for (int m = 0; m < months; ++m) {
                        // Counts months from year 0: m = 0 gives 24,290, that is March 2024, and m
                        // = 24 gives March 2026.
                        int const ordinal = YEAR * 12 + MONTH - 1 - HISTORY_MONTHS + m;
                        // Consumption runs from 1,000 to 8,999; index carries the running total,
                        // so each reading's previous_index is the index_value before it.
                        std::int64_t const consumption = 1'000 + static_cast<std::int64_t>(random() % 8'000);
                        insert(db,
                            "INSERT INTO meter_readings (tenant_id, meter_id, period_year, period_month, index_value, "
                            "previous_index, consumption, created_at, updated_at) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?)",
                            { tenant, meter, std::int64_t { ordinal / 12 }, std::int64_t { ordinal % 12 + 1 },
                                index + consumption, index, consumption, NOW, NOW });
                        index += consumption;
                    }
                }
                // Apartments 0, 20, 40 … (250 in all) get a fixed convention of 4,000 on the first
                // utility.
                if (count % 20 == 0)
                    insert(db,
                        "INSERT INTO consumption_conventions (tenant_id, apartment_id, utility_type_id, rule_type, "
                        "monthly_value, valid_from, reason, created_at, updated_at) "
                        "VALUES (?, ?, ?, 'fixed', 4000, '2026-01-01', 'Contor defect', ?, ?)",
                        { tenant, apartment, utilities.front(), NOW, NOW });
            }
        }
    }
    transaction.commit();
    return tenant;
}

}

int main()
{
    bench::BenchService service(seed, NOW);
    auto& client = service.client();
    auto const& headers = service.headers();

    // Built once and shared by every grid URL below.
    std::string const month = "year=" + std::to_string(YEAR) + "&month=" + std::to_string(MONTH);
    int failures = 0;
    auto const get = [&](std::string const& path) {
        auto const reply = client.Get(path, headers);
        failures += !reply || reply->status != 200;
        // Answers an empty body when no reply came; that case is counted as a failure.
        return reply ? reply->body : std::string();
    };
    // Fetched once to take the cursor, so every timed request after it asks for the same second
    // page.
    auto const first_page = json::parse(get("/api/v1/meters/grid?" + month + "&limit=100&with_total=1"));
    auto const cursor = first_page["meta"]["next_cursor"].get<std::string>();

    auto const first = bench::measure(100, [&] { get("/api/v1/meters/grid?" + month + "&limit=100&with_total=1"); });
    auto const next = bench::measure(100, [&] { get("/api/v1/meters/grid?" + month + "&limit=100&after=" + cursor); });
    auto const missing
        = bench::measure(100, [&] { get("/api/v1/meters/grid?" + month + "&limit=100&status=missing"); });
    auto const summary = bench::measure(100, [&] { get("/api/v1/meters/grid/summary?" + month); });

    // Each batch is a new set of meters: a meter already read for the month is skipped, which would flatter the figure.
    auto const typed = std::min(TYPED_VALUES, unread_meters.size());
    // One wall-clock figure for all batches, JSON building included, not percentiles.
    auto const save_start = std::chrono::steady_clock::now();
    // Starts at 0, 200, … 800; the inner bound keeps the last batch within typed.
    for (std::size_t start = 0; start < typed; start += BATCH_ROWS) {
        json rows = json::array();
        for (std::size_t i = start; i < std::min(typed, start + BATCH_ROWS); ++i)
            rows.push_back({ { "meter_id", unread_meters[i] }, { "input_consumption", 4.5 } });
        auto const reply = client.Post("/api/v1/meters/readings/import-confirm", headers,
            json({ { "year", YEAR }, { "month", MONTH }, { "rows", rows } }).dump(), "application/json");
        failures += !reply || reply->status != 200;
    }
    auto const save_ms
        = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - save_start).count();
    // The meter count is read from the summary after the saves and printed as its JSON text.
    std::printf("Citiri contoare: %d apartamente, %s contoare, %d luni de citiri\n",
        BUILDINGS * STAIRCASES_PER_BUILDING * APARTMENTS_PER_STAIRCASE,
        json::parse(get("/api/v1/meters/grid/summary?" + month))["data"]["meters"].dump().c_str(), HISTORY_MONTHS);
    std::printf("GET /meters/grid (prima pagină, total)  p50 %6.2f ms   p99 %6.2f ms\n", first.p50, first.p99);
    std::printf("GET /meters/grid (după cursor)          p50 %6.2f ms   p99 %6.2f ms\n", next.p50, next.p99);
    std::printf("GET /meters/grid (restanțe)             p50 %6.2f ms   p99 %6.2f ms\n", missing.p50, missing.p99);
    std::printf("GET /meters/grid/summary                p50 %6.2f ms   p99 %6.2f ms\n", summary.p50, summary.p99);
    std::printf(
        "POST /meters/readings/import-confirm    %zu valori în loturi de %zu: %.0f ms\n", typed, BATCH_ROWS, save_ms);
    if (failures)
        std::printf("%d cereri nereușite\n", failures);

    // Nonzero whenever any grid request or save failed.
    return failures == 0 ? 0 : 1;
}
