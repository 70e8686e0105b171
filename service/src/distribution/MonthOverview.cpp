/*
 * Builds the month's invoice rows for the distribution screen. Invoices reaching the month are
 * kept when they count in it and their schedule gives an amount for it, then sorted and joined
 * with their stored lines, fetched for all of them in one query. Each row reports the month's
 * amount, the sum of its lines and what remains.
 */
#include "distribution/MonthOverview.h"

#include "distribution/LineStore.h"
#include "invoices/InvoiceStore.h"
#include "money/Scaled.h"

#include <algorithm>
#include <tuple>

namespace treplinor::distribution {

using nlohmann::json;

namespace {

json money_json(std::int64_t bani) { return money::Money::from_units(bani).to_json(); }

}

json month_overview(db::Connection& db, std::int64_t tenant_id, int year, int month)
{
    std::vector<std::pair<invoices::Invoice, std::int64_t>> in_month;
    for (auto& invoice : invoices::invoices_reaching(db, tenant_id, year, month)) {
        if (!invoices::counts_in_month(invoice.fields, year, month))
            continue;
        if (auto const amount = invoices::amount_in_month(invoices::schedule_of(invoice.fields), year, month))
            in_month.emplace_back(std::move(invoice), *amount);
    }
    // The id is compared as text, so among equal dates and numbers id 10 sorts before id 9.
    std::sort(in_month.begin(), in_month.end(), [](auto const& left, auto const& right) {
        return std::make_tuple(
                   left.first.fields.issue_date, left.first.fields.invoice_number, std::to_string(left.first.id))
            < std::make_tuple(
                right.first.fields.issue_date, right.first.fields.invoice_number, std::to_string(right.first.id));
    });
    std::vector<std::int64_t> ids;
    ids.reserve(in_month.size());
    for (auto const& [invoice, amount] : in_month)
        ids.push_back(invoice.id);
    // Lines come grouped by invoice id; an invoice absent from the map has no lines.
    auto const lines = lines_of(db, tenant_id, ids);

    json rows = json::array();
    for (auto const& [invoice, monthly] : in_month) {
        auto const& f = invoice.fields;
        json line_rows = json::array();
        std::int64_t distributed = 0;
        if (auto const found = lines.find(invoice.id); found != lines.end()) {
            for (auto const& line : found->second) {
                line_rows.push_back(line_json(line));
                distributed += line.spec.amount;
            }
        }
        // An invoice with lines is distributed by them and the rest is monthly minus their sum,
        // e.g. 10000 bani with lines of 6000 and 3000 leaves 1000, going negative when the lines
        // exceed the month's amount; without lines it is distributed whole by its column and
        // nothing remains.
        bool const by_lines = !line_rows.empty();
        rows.push_back({
            { "id", invoice.id },
            { "invoice_number", f.invoice_number },
            { "provider_id", f.provider_id },
            { "provider_name", invoice.provider_name },
            { "issue_date", f.issue_date },
            { "due_date", f.due_date ? json(*f.due_date) : json(nullptr) },
            { "category_id", f.expense_category_id },
            { "category_name", invoice.category_name },
            { "category_method", invoice.category_method },
            { "is_multi_month", f.distribution_months > 1 },
            { "monthly_amount", money_json(monthly) },
            { "amount_total", money_json(f.amount_total) },
            { "distributed", money_json(distributed) },
            { "remaining", money_json(by_lines ? monthly - distributed : 0) },
            { "mode", by_lines ? "lines" : "category" },
            { "staircase_ids", f.staircase_ids },
            { "excluded_apartment_ids", f.excluded_apartment_ids },
            { "eligible_units", f.eligible_units ? json(*f.eligible_units) : json(nullptr) },
            { "lines", line_rows },
        });
    }
    return rows;
}

}
