// A month of 5,000 receipts: the receipts list as the screen loads it (every page of 500), issuing one more receipt
// and the cash summary since the first entry, over HTTP on loopback (p50, p99).
#include "BenchService.h"

#include <nlohmann/json.hpp>

#include <cstdio>
#include <string>

namespace {

using namespace treplinor;
using bench::insert;

// Five thousand receipts over 500 apartments gives ten per apartment. The list loop below fetches
// RECEIPTS / 500 pages, so with 5,000 that is ten full pages.
constexpr int APARTMENTS = 500;
constexpr int RECEIPTS = 5'000;
// Passed to BenchService and used as every created_at, so all seeded rows carry the same creation
// moment.
constexpr char const* NOW = "2026-12-28T08:00:00Z";

// Builds a December date for the seed. For example, 7 gives "2026-12-07". Ten characters plus the
// terminator fit the 16-byte buffer.
std::string december(int day_of_month)
{
    char text[16];
    std::snprintf(text, sizeof text, "2026-12-%02d", day_of_month);
    return text;
}

// Ten receipts per apartment spread over December, the cash ones with their cash-book entry.
std::int64_t seed(db::Connection& db, std::int64_t user_id)
{
    // Every insert below runs inside this one transaction, committed once at the end, rather than
    // one commit per row.
    db::Transaction transaction(db);
    auto const tenant
        = insert(db, "INSERT INTO tenants (name, slug, created_at) VALUES ('Asociația Mare', 'mare', ?)", { NOW });
    insert(db, "INSERT INTO tenant_users (tenant_id, user_id, role) VALUES (?, ?, 'admin')", { tenant, user_id });
    auto const building
        = insert(db, "INSERT INTO buildings (tenant_id, name, created_at, updated_at) VALUES (?, 'Bloc 1', ?, ?)",
            { tenant, NOW, NOW });
    auto const staircase = insert(db,
        "INSERT INTO staircases (tenant_id, building_id, name, created_at, updated_at) VALUES (?, ?, 'Scara 1', ?, ?)",
        { tenant, building, NOW, NOW });
    std::vector<std::int64_t> apartments;
    for (int a = 0; a < APARTMENTS; ++a)
        apartments.push_back(insert(db,
            "INSERT INTO apartments (tenant_id, building_id, staircase_id, number, person_count, created_at, "
            "updated_at) VALUES (?, ?, ?, ?, 2, ?, ?)",
            { tenant, building, staircase, std::to_string(a + 1), NOW, NOW }));
    for (int r = 0; r < RECEIPTS; ++r) {
        // One receipt in three is a bank transfer: r = 0, 3, 6, … gives 1,667 transfers and 3,333
        // cash receipts.
        bool const cash = r % 3 != 0;
        // Spreads amounts from 10,000 to 19,600 in steps of 100. For example, r = 100 gives 100 %
        // 97 = 3, so the amount is 10,300.
        std::int64_t const amount = 10'000 + (r % 97) * 100;
        // Days run 1 to 27, so every receipt falls inside the list query's 2026-12-01 to
        // 2026-12-31 range.
        auto const date = december(1 + r % 27);
        auto const receipt = insert(db,
            "INSERT INTO receipts (tenant_id, receipt_number, number_value, receipt_date, apartment_id, payer_name, "
            "amount, payment_method, type, created_at) VALUES (?, ?, ?, ?, ?, 'Plătitor', ?, ?, 'intretinere', ?)",
            { tenant, std::to_string(r + 1), std::int64_t { r + 1 }, date,
                apartments[static_cast<std::size_t>(r % APARTMENTS)], amount,
                std::string(cash ? "cash" : "bank_transfer"), NOW });
        insert(db, "INSERT INTO receipt_line_items (receipt_id, category, amount) VALUES (?, 'intretinere', ?)",
            { receipt, amount });
        // Only cash receipts get a cash register entry, so the cash book ends up with 3,333 income
        // rows tied to their receipts.
        if (cash)
            insert(db,
                "INSERT INTO cash_register_entries (tenant_id, entry_date, type, document_type, document_number, "
                "description, amount, receipt_id, created_at) VALUES (?, ?, 'income', 'chitanta', ?, 'Încasare', ?, "
                "?, ?)",
                { tenant, date, std::to_string(r + 1), amount, receipt, NOW });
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
    int failures = 0;
    // A request counts as failed when no reply came back at all or the status differs from the
    // expected one. The count decides the exit code.
    auto const call
        = [&](httplib::Result const& reply, int expected) { failures += !reply || reply->status != expected; };
    auto const month_list = bench::measure(20, [&] {
        // Each run of the lambda fetches every page of the month, as the screen does, so one
        // timing covers all ten requests.
        for (int page = 1; page <= RECEIPTS / 500; ++page)
            call(client.Get("/api/v1/receipts?from=2026-12-01&to=2026-12-31&per_page=500&page=" + std::to_string(page),
                     headers),
                200);
    });
    int issued = 0;
    auto const issue = bench::measure(200, [&] {
        // issued++ cycles apartment_id from 1 to 500 and then back to 1, so repeated issues spread
        // over the apartments.
        nlohmann::json const body = { { "receipt_date", "2026-12-28" }, { "apartment_id", 1 + issued++ % APARTMENTS },
            { "payer_name", "Plătitor" }, { "description", "Plată întreținere" }, { "payment_method", "cash" },
            { "items", { { { "category", "intretinere" }, { "amount", 125.5 } } } } };
        call(client.Post("/api/v1/receipts", headers, body.dump(), "application/json"), 201);
    });
    auto const summary = bench::measure(100, [&] { call(client.Get("/api/v1/cash-register/summary", headers), 200); });
    std::printf("Chitanțe: %d într-o lună, %d apartamente\n", RECEIPTS, APARTMENTS);
    std::printf("GET /receipts, toate paginile lunii  p50 %7.2f ms   p99 %7.2f ms\n", month_list.p50, month_list.p99);
    std::printf("POST /receipts                      p50 %7.2f ms   p99 %7.2f ms\n", issue.p50, issue.p99);
    std::printf("GET /cash-register/summary          p50 %7.2f ms   p99 %7.2f ms\n", summary.p50, summary.p99);
    if (failures)
        std::printf("%d cereri nereușite\n", failures);
    // Any failed request makes the process exit with 1 even though the timings were printed.
    return failures == 0 ? 0 : 1;
}
