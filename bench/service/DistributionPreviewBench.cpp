// Latency of one distribution preview (and of the month's overview) on an association of 2,000 apartments with
// 40 invoices, asked over HTTP on loopback as the distribution screen asks it. Prints p50 and p99.
#include "BenchService.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cstdio>
#include <random>

namespace {

using nlohmann::json;
using namespace treplinor;
using bench::insert;

// 10 × 4 × 50 give 2,000 apartments on 40 staircases.
constexpr int BUILDINGS = 10;
constexpr int STAIRCASES_PER_BUILDING = 4;
constexpr int APARTMENTS_PER_STAIRCASE = 50;
// All 40 invoices belong to the one column and to MONTH of YEAR.
constexpr int INVOICES = 40;
constexpr int YEAR = 2026;
constexpr int MONTH = 3;
constexpr char const* NOW = "2026-04-10T08:00:00Z";

// The association, its apartments with parameters, two columns and the month's invoices (a quarter cut into lines).
std::int64_t seed(db::Connection& db, std::int64_t user_id)
{
    // One transaction for the whole seed, committed at the end.
    db::Transaction transaction(db);
    auto const tenant
        = insert(db, "INSERT INTO tenants (name, slug, created_at) VALUES ('Asociația Mare', 'mare', ?)", { NOW });
    insert(db, "INSERT INTO tenant_users (tenant_id, user_id, role) VALUES (?, ?, 'admin')", { tenant, user_id });
    // A fixed seed makes every run build the same apartments and amounts.
    std::mt19937 random(2000);
    std::vector<std::int64_t> staircases;
    for (int b = 0; b < BUILDINGS; ++b) {
        auto const building
            = insert(db, "INSERT INTO buildings (tenant_id, name, created_at, updated_at) VALUES (?, ?, ?, ?)",
                { tenant, "Bloc " + std::to_string(b + 1), NOW, NOW });
        for (int s = 0; s < STAIRCASES_PER_BUILDING; ++s) {
            auto const staircase = insert(db,
                "INSERT INTO staircases (tenant_id, building_id, name, created_at, updated_at) VALUES (?, ?, ?, ?, ?)",
                { tenant, building, "Scara " + std::to_string(s + 1), NOW, NOW });
            // Keeps the 40 staircase ids in creation order, to be picked by index i % 40 when
            // invoices are made.
            staircases.push_back(staircase);
            for (int a = 0; a < APARTMENTS_PER_STAIRCASE; ++a) {
                // Persons are random from 0 to 4, surface_mp from 35,000 to 94,999, and shares are
                // 500 for every apartment.
                auto const apartment = insert(db,
                    "INSERT INTO apartments (tenant_id, building_id, staircase_id, number, person_count, surface_mp, "
                    "shares, created_at, updated_at) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?)",
                    { tenant, building, staircase, std::to_string(a + 1), std::int64_t(random() % 5),
                        std::int64_t(35'000 + random() % 60'000), std::int64_t(500), NOW, NOW });
                // A persons parameter in steps of 10,000, from 0 to 50,000, valid from January,
                // before the benchmarked month.
                insert(db,
                    "INSERT INTO apartment_parameters (tenant_id, apartment_id, param_key, value, valid_from, "
                    "created_at) "
                    "VALUES (?, ?, 'persons', ?, '2026-01-01', ?)",
                    { tenant, apartment, std::int64_t(random() % 6) * 10'000, NOW });
            }
        }
    }
    // The only column; it is distributed per person.
    auto const column = insert(db,
        "INSERT INTO expense_categories (tenant_id, name, distribution_method, created_at, updated_at) "
        "VALUES (?, 'Salubritate', 'per_person', ?, ?)",
        { tenant, NOW, NOW });
    auto const provider
        = insert(db, "INSERT INTO providers (tenant_id, name, created_at, updated_at) VALUES (?, 'Furnizor', ?, ?)",
            { tenant, NOW, NOW });
    // Amounts run from 100,000 to 999,999. Even invoices get an empty staircase list; an odd one
    // gets a one-element JSON list, e.g. i = 3 lists staircases[3].
    for (int i = 0; i < INVOICES; ++i) {
        auto const invoice = insert(db,
            "INSERT INTO provider_invoices (tenant_id, provider_id, expense_category_id, invoice_number, period_year, "
            "period_month, issue_date, amount_total, staircase_ids, created_at, updated_at) "
            "VALUES (?, ?, ?, ?, ?, ?, '2026-04-02', ?, ?, ?, ?)",
            { tenant, provider, column, "F " + std::to_string(i), std::int64_t { YEAR }, std::int64_t { MONTH },
                std::int64_t(100'000 + random() % 900'000),
                i % 2 == 0 ? std::string("[]")
                           : json({ staircases[static_cast<std::size_t>(i) % staircases.size()] }).dump(),
                NOW, NOW });
        // Invoices 0, 4, … 36 (ten of them, all even) also get a 50,000 per-apartment line on
        // staircase i % 40.
        if (i % 4 == 0)
            insert(db,
                "INSERT INTO distribution_lines (tenant_id, invoice_id, category_id, amount, scope_type, scope_id, "
                "method, created_at, updated_at) VALUES (?, ?, ?, 50000, 'staircase', ?, 'per_apartment', ?, ?)",
                { tenant, invoice, column, staircases[static_cast<std::size_t>(i) % staircases.size()], NOW, NOW });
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

    // Read once, before any timing, to pick the invoice whose preview is measured.
    auto const overview = client.Get("/api/v1/distribution/overview?year=2026&month=3", headers);
    auto const expenses = json::parse(overview->body)["data"];
    // An invoice distributed by its column over one staircase: the preview applies the invoice's own area.
    auto const first = *std::find_if(expenses.begin(), expenses.end(),
        [](json const& row) { return row["mode"] == "category" && !row["staircase_ids"].empty(); });
    // The preview spreads the invoice's monthly_amount over the association per person, in the
    // seeded month.
    json const preview { { "category_id", first["category_id"] }, { "amount", first["monthly_amount"] },
        { "scope_type", "association" }, { "method", "per_person" }, { "period_year", YEAR }, { "period_month", MONTH },
        { "provider_invoice_id", first["id"] } };
    // Serialised once, so all 500 posts send the same body and only the service's work is timed.
    auto const body = preview.dump();

    int failures = 0;
    // With 500 rounds the p99 index is floor(0.99 × 499) = 494.
    auto const preview_figures = bench::measure(500, [&] {
        auto const reply = client.Post("/api/v1/distribution-lines/preview", headers, body, "application/json");
        failures += !reply || reply->status != 200;
    });
    auto const overview_figures = bench::measure(100, [&] {
        auto const reply = client.Get("/api/v1/distribution/overview?year=2026&month=3", headers);
        failures += !reply || reply->status != 200;
    });
    // The invoice count comes from the rows the overview answered, not from INVOICES.
    std::printf("Repartizare: %d apartamente, %zu facturi în lună\n",
        BUILDINGS * STAIRCASES_PER_BUILDING * APARTMENTS_PER_STAIRCASE, expenses.size());
    std::printf(
        "POST /distribution-lines/preview   p50 %6.2f ms   p99 %6.2f ms\n", preview_figures.p50, preview_figures.p99);
    std::printf(
        "GET /distribution/overview         p50 %6.2f ms   p99 %6.2f ms\n", overview_figures.p50, overview_figures.p99);
    if (failures)
        std::printf("%d cereri nereușite\n", failures);

    return failures == 0 ? 0 : 1;
}
