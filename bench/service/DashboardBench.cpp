// Latency of the administrator's dashboard panel and its analyses on an association of 2,000 apartments with a year
// of bills, receipts paying most of them and the suppliers' invoices of each month, over HTTP on loopback (p50, p99).
#include "BenchService.h"

#include <cstdio>
#include <string>

namespace {

using namespace treplinor;
using bench::insert;

// 10 buildings × 4 staircases × 50 apartments make 2,000 apartments; with 12 months that is 24,000
// bills.
constexpr int BUILDINGS = 10;
constexpr int STAIRCASES_PER_BUILDING = 4;
constexpr int APARTMENTS_PER_STAIRCASE = 50;
constexpr int YEAR = 2026;
constexpr int MONTHS = 12;
// 12 months × 8 give 96 supplier invoices.
constexpr int INVOICES_PER_MONTH = 8;
// Serves as every row's created_at and updated_at and as the time the administrator is created.
constexpr char const* NOW = "2026-12-10T08:00:00Z";

// Formats a date in YEAR as YYYY-MM-DD; ten characters and the terminator fit in 16.
std::string day(int month, int day_of_month)
{
    char text[16];
    std::snprintf(text, sizeof text, "%04d-%02d-%02d", YEAR, month, day_of_month);
    return text;
}

// Each apartment has a bill every month; four in five pay it in full the next month (every third by card), the rest
// leave it open. Each month has its suppliers' invoices, half of them paid.
std::int64_t seed(db::Connection& db, std::int64_t user_id)
{
    // The whole seed is one transaction, made durable only by the commit at the end.
    db::Transaction transaction(db);
    auto const tenant
        = insert(db, "INSERT INTO tenants (name, slug, created_at) VALUES ('Asociația Mare', 'mare', ?)", { NOW });
    insert(db, "INSERT INTO tenant_users (tenant_id, user_id, role) VALUES (?, ?, 'admin')", { tenant, user_id });
    auto const provider
        = insert(db, "INSERT INTO providers (tenant_id, name, created_at, updated_at) VALUES (?, 'Furnizor', ?, ?)",
            { tenant, NOW, NOW });
    std::vector<std::int64_t> categories;
    // The invoice loop below cycles through these four, invoice i taking category i % 4.
    for (auto const* name : { "Apă rece", "Energie electrică", "Curățenie", "Fond de reparații" })
        categories.push_back(
            insert(db, "INSERT INTO expense_categories (tenant_id, name, created_at, updated_at) VALUES (?, ?, ?, ?)",
                { tenant, std::string(name), NOW, NOW }));
    // Invoice numbers are "F" followed by month × 100 + i, e.g. month 3, i 5 gives F305. The total
    // is 1,500,000 + i × 10,000; odd i have 1,500,000 paid, so i = 3 totals 1,530,000 with
    // 1,500,000 paid, while even i have nothing paid.
    for (int month = 1; month <= MONTHS; ++month)
        for (int i = 0; i < INVOICES_PER_MONTH; ++i)
            insert(db,
                "INSERT INTO provider_invoices (tenant_id, provider_id, expense_category_id, invoice_number, "
                "period_year, period_month, issue_date, due_date, amount_total, amount_paid, created_at, updated_at) "
                "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)",
                { tenant, provider, categories[static_cast<std::size_t>(i) % categories.size()],
                    "F" + std::to_string(month * 100 + i), std::int64_t { YEAR }, std::int64_t { month }, day(month, 2),
                    day(month, 28), std::int64_t { 1'500'000 + i * 10'000 }, std::int64_t { i % 2 ? 1'500'000 : 0 },
                    NOW, NOW });
    // Runs over all apartments of the association, 0 to 1,999, and drives the charge, payment and
    // card patterns.
    int count = 0;
    // Numbers receipts 1, 2, 3… across the whole association; the same value goes in as text and
    // as the numeric value.
    int receipt_number = 0;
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
                for (int month = 1; month <= MONTHS; ++month) {
                    // Ranges from 25,000 to 31,000 by count % 7, e.g. count 10 gives 28,000.
                    // total_amount is 3,000 less, the fixed 2,000 repair and 1,000 rolling funds
                    // in the SQL making up the rest.
                    std::int64_t const charges = 25'000 + (count % 7) * 1'000;
                    // Apartments whose count is a multiple of 5 (400 of them) never pay, and every
                    // December bill stays open, so 1,600 apartments × 11 months give 17,600 paid
                    // bills and receipts.
                    bool const paid = count % 5 != 0 && month < MONTHS;
                    auto const bill = insert(db,
                        "INSERT INTO bills (tenant_id, apartment_id, period_year, period_month, issue_date, due_date, "
                        "total_amount, repair_fund, rolling_fund, total_due, total_paid, amount_to_pay, status, "
                        "generated_at) VALUES (?, ?, ?, ?, ?, ?, ?, 2000, 1000, ?, ?, ?, ?, ?)",
                        { tenant, apartment, std::int64_t { YEAR }, std::int64_t { month }, day(month, 5),
                            day(month, 25), charges - 3'000, charges, paid ? charges : 0, paid ? 0 : charges,
                            std::string(paid ? "paid" : "generated"), NOW });
                    if (!paid)
                        continue;
                    // Each receipt is dated the 10th of the following month; the method is card
                    // when count % 3 is 0, cash otherwise.
                    auto const receipt = insert(db,
                        "INSERT INTO receipts (tenant_id, receipt_number, number_value, receipt_date, apartment_id, "
                        "payer_name, amount, payment_method, type, created_at) "
                        "VALUES (?, ?, ?, ?, ?, 'Plătitor', ?, ?, 'intretinere', ?)",
                        { tenant, std::to_string(++receipt_number), std::int64_t { receipt_number },
                            day(month + 1 > 12 ? 12 : month + 1, 10), apartment, charges,
                            std::string(count % 3 == 0 ? "card" : "cash"), NOW });
                    // One line item and one allocation per receipt, both for the full charge, tie
                    // the receipt to its bill.
                    insert(db,
                        "INSERT INTO receipt_line_items (receipt_id, category, amount) VALUES (?, 'intretinere', ?)",
                        { receipt, charges });
                    insert(db, "INSERT INTO receipt_allocations (receipt_id, bill_id, amount) VALUES (?, ?, ?)",
                        { receipt, bill, charges });
                }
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
    int failures = 0;
    // A missing reply or any status other than 200 counts as a failure and makes the exit code 1.
    auto const get = [&](std::string const& path) {
        auto const reply = client.Get(path, headers);
        failures += !reply || reply->status != 200;
    };
    // Taken first, so the plain requests timed next come after these computations.
    auto const panel = bench::measure(100, [&] { get("/api/v1/dashboard/admin?fresh=1"); });
    // An ordinary visit: no write since the last computation, so the kept answer is served.
    auto const kept = bench::measure(100, [&] { get("/api/v1/dashboard/admin"); });
    // With 50 rounds the p99 index is floor(0.99 × 49) = 48, the second slowest call.
    auto const cashflow = bench::measure(50, [&] { get("/api/v1/analytics/cashflow?months=12"); });
    auto const debtors = bench::measure(50, [&] { get("/api/v1/analytics/debtors?months=12"); });
    auto const expenses = bench::measure(50, [&] { get("/api/v1/analytics/expenses?year=2026"); });
    std::printf("Panou: %d apartamente, %d luni de liste și chitanțe\n",
        BUILDINGS * STAIRCASES_PER_BUILDING * APARTMENTS_PER_STAIRCASE, MONTHS);
    std::printf("GET /dashboard/admin?fresh=1    p50 %6.2f ms   p99 %6.2f ms\n", panel.p50, panel.p99);
    std::printf("GET /dashboard/admin (păstrat)  p50 %6.2f ms   p99 %6.2f ms\n", kept.p50, kept.p99);
    std::printf("GET /analytics/cashflow         p50 %6.2f ms   p99 %6.2f ms\n", cashflow.p50, cashflow.p99);
    std::printf("GET /analytics/debtors          p50 %6.2f ms   p99 %6.2f ms\n", debtors.p50, debtors.p99);
    std::printf("GET /analytics/expenses         p50 %6.2f ms   p99 %6.2f ms\n", expenses.p50, expenses.p99);
    if (failures)
        std::printf("%d cereri nereușite\n", failures);
    return failures == 0 ? 0 : 1;
}
