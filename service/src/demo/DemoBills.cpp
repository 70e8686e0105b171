/*
 * Seeds three months of bills for the demo association. It copies the demo month's by-column
 * invoices into the two months before it, then generates bills from the oldest month to the newest
 * so that each month can carry the previous month's arrears. The invoices must already exist for
 * the demo month, which is the month before `now`.
 */
#include "demo/DemoBills.h"

#include "billing/BillGeneration.h"
#include "http/ApiError.h"
#include "invoices/InvoiceStore.h"

#include <cstdio>
#include <utility>
#include <vector>

namespace treplinor::demo {

namespace {

// Counts months on one scale and converts back. For example, 2025-01 minus one gives 2025×12 + 0 −
// 1 = 24299, which is 2024-12. A negative count moves forward, which is how the month after a
// period is found.
std::pair<int, int> months_before(int year, int month, int count)
{
    int const index = year * 12 + (month - 1) - count;
    return { index / 12, index % 12 + 1 };
}

std::string fifth_of(int year, int month)
{
    char text[16];
    std::snprintf(text, sizeof text, "%04d-%02d-05", year, month);
    return text;
}

}

void seed_demo_bills(db::Connection& db, std::int64_t tenant_id, std::int64_t admin_id, std::string const& now)
{
    // The demo month is the month before `now`, matching the month the demo invoices were entered
    // for.
    auto const [year, month] = months_before(std::stoi(now.substr(0, 4)), std::stoi(now.substr(5, 2)), 1);
    invoices::InvoiceFilter filter;
    filter.year = year;
    filter.month = month;
    auto const demo_invoices = invoices::list_invoices(db, tenant_id, filter);

    for (int back = 2; back >= 1; --back) {
        auto const [earlier_year, earlier_month] = months_before(year, month, back);
        auto const [issue_year, issue_month] = months_before(earlier_year, earlier_month, -1);
        for (auto const& invoice : demo_invoices) {
            // Only single-month invoices without lines of their own are copied, so split invoices
            // and invoices spread over several months are not repeated.
            if (invoice.line_count > 0 || invoice.fields.distribution_months != 1)
                continue;
            auto fields = invoice.fields;
            fields.period_year = earlier_year;
            fields.period_month = earlier_month;
            // The month suffix keeps each copied invoice number distinct from the original.
            fields.invoice_number += "/" + std::to_string(earlier_month);
            fields.issue_date = fifth_of(issue_year, issue_month);
            fields.due_date.reset();
            // A little less each month back, so the months differ.
            fields.amount_total = fields.amount_total * (100 - 4 * back) / 100;
            invoices::insert_invoice(db, tenant_id, fields, now);
        }
    }

    auto const& consumption = meters::stored_consumption();
    // Oldest month first (back = 2, 1, 0), so that each month's bills exist before the next month
    // is generated.
    for (int back = 2; back >= 0; --back) {
        auto const [bill_year, bill_month] = months_before(year, month, back);
        auto const [issue_year, issue_month] = months_before(bill_year, bill_month, -1);
        // Past months are billed as if on the 5th of the following month, while the demo month
        // uses today's date.
        auto const today = back == 0 ? now.substr(0, 10) : fifth_of(issue_year, issue_month);
        std::vector<std::string> warnings;
        try {
            billing::generate_bills(
                db, tenant_id, bill_year, bill_month, consumption, { admin_id, now, today }, warnings);
        } catch (http::ApiError const&) {
            // A demo month the checks refuse is left without bills rather than failing the whole demo.
            return;
        }
    }
}

}
