/*
 * Builds the dashboard's list of things to do for one month as JSON rows. Each candidate is an
 * Action with a count. Most are kept only when that count is positive; the bill-generation
 * reminder is kept only when the month has invoices but no bills. Rows are ordered danger before
 * warning, keeping insertion order within a grade. Invoices are read through the invoices store,
 * the other counts straight from SQL, and the debtor count comes from the caller.
 */
#include "dashboard/Actions.h"

#include "invoices/InvoiceStore.h"

#include <algorithm>

namespace treplinor::dashboard {

using nlohmann::json;

namespace {

// One row of the list: key names the task, severity is "danger" or "warning", and route goes out
// with the month as its parameters.
struct Action {
    std::string key;
    std::string severity;
    std::string title;
    std::string detail;
    std::int64_t count = 0;
    std::string route;
};

// Lower ranks sort first: danger 0, warning 1, anything else 2.
int severity_rank(std::string const& severity)
{
    if (severity == "danger")
        return 0;
    if (severity == "warning")
        return 1;
    return 2;
}

// Puts the number before the form plural_ro picks for it.
std::string counted(std::int64_t count, std::string const& one, std::string const& few, std::string const& many)
{
    return std::to_string(count) + " " + plural_ro(count, one, few, many);
}

// Nothing is shown for what counts nothing.
void add_when_counted(std::vector<Action>& actions, Action action)
{
    if (action.count > 0)
        actions.push_back(std::move(action));
}

// count holds the invoices with an amount in the month; undistributed is the part of them whose
// lines do not add up.
struct MonthInvoices {
    std::int64_t count = 0;
    std::int64_t undistributed = 0;
};

// An invoice distributed by its column is whole; one with lines is whole once its lines add up to the month's amount.
MonthInvoices invoices_of(db::Connection& db, std::int64_t tenant_id, Month month)
{
    MonthInvoices found;
    for (auto const& invoice : invoices::invoices_reaching(db, tenant_id, month.year, month.month)) {
        // Invoices that reach the month but do not count in it, or have no amount there, stay out
        // of both counts.
        if (!invoices::counts_in_month(invoice.fields, month.year, month.month))
            continue;
        auto const amount = invoices::amount_in_month(invoices::schedule_of(invoice.fields), month.year, month.month);
        if (!amount)
            continue;
        ++found.count;
        if (invoice.line_count > 0 && invoice.lines_total != *amount)
            ++found.undistributed;
    }
    return found;
}

// Apartments with an active meter that has no reading of the month.
std::int64_t apartments_missing_readings(db::Connection& db, std::int64_t tenant_id, Month month)
{
    // COUNT(DISTINCT) counts an apartment once however many meters lack the reading. The inner
    // join leaves out apartments with no active meter, and inactive apartments are skipped.
    return db
        .query_int("SELECT COUNT(DISTINCT a.id) FROM apartments AS a JOIN meters AS m ON m.apartment_id = a.id "
                   "AND m.tenant_id = a.tenant_id AND m.is_active = 1 "
                   "WHERE a.tenant_id = ? AND a.is_active = 1 AND NOT EXISTS (SELECT 1 FROM meter_readings AS r "
                   "WHERE r.meter_id = m.id AND r.period_year = ? AND r.period_month = ?)",
            { tenant_id, std::int64_t { month.year }, std::int64_t { month.month } })
        .value_or(0);
}

}

json month_actions(
    db::Connection& db, std::int64_t tenant_id, Month month, std::string const& today, std::int64_t debtors)
{
    auto const label = period_json(month)["label"].get<std::string>();
    std::vector<Action> actions;

    auto const invoices = invoices_of(db, tenant_id, month);
    auto const bills = db.query_int("SELECT COUNT(*) FROM bills WHERE tenant_id = ? AND period_year = ? "
                                    "AND period_month = ?",
                             { tenant_id, std::int64_t { month.year }, std::int64_t { month.month } })
                           .value_or(0);
    // Considered whether or not the month's bills exist.
    add_when_counted(actions,
        { "undistributed_invoices", "warning",
            counted(
                invoices.undistributed, "factură nerepartizată", "facturi nerepartizate", "de facturi nerepartizate"),
            "Repartizează-le pe apartamente înainte de a genera listele pe " + label + ".", invoices.undistributed,
            "/admin/distribution" });
    // A month is worked on once it has invoices; once its bills exist, its readings no longer change anything.
    if (invoices.count > 0 && bills == 0) {
        auto const missing = apartments_missing_readings(db, tenant_id, month);
        add_when_counted(actions,
            { "missing_readings", "warning",
                counted(
                    missing, "apartament fără indexuri", "apartamente fără indexuri", "de apartamente fără indexuri"),
                "Lipsesc citirile contoarelor pe " + label + ".", missing, "/admin/bulk-readings" });
        // Pushed directly, since the enclosing test already guarantees a positive invoice count.
        actions.push_back({ "bills_not_generated", "warning", "Listele pe " + label + " nu sunt generate",
            counted(invoices.count, "factură introdusă așteaptă", "facturi introduse așteaptă",
                "de facturi introduse așteaptă")
                + " generarea listelor de plată.",
            invoices.count, "/admin/generate-bills" });
    }

    // Not tied to the month: any non-cancelled supplier invoice due before today and not fully
    // paid, partial payments included. today is compared with due_date directly, so both need the
    // same sortable format.
    auto const overdue = db.query_int("SELECT COUNT(*) FROM provider_invoices WHERE tenant_id = ? "
                                      "AND status <> 'cancelled' AND due_date IS NOT NULL AND due_date < ? "
                                      "AND amount_paid < amount_total",
                               { tenant_id, today })
                             .value_or(0);
    add_when_counted(actions,
        { "overdue_supplier_invoices", "danger",
            counted(overdue, "factură de furnizor restantă", "facturi de furnizori restante",
                "de facturi de furnizori restante"),
            "Scadența a trecut și nu sunt achitate integral.", overdue, "/admin/provider-payments" });

    // debtors is computed by the caller and only shown here.
    add_when_counted(actions,
        { "debtors", "warning",
            counted(debtors, "apartament cu restanțe", "apartamente cu restanțe", "de apartamente cu restanțe"),
            "Au rest de plată din listele emise.", debtors, "/reports-debtors" });

    // stable_sort keeps the adding order within a grade. The overdue row comes first, then
    // undistributed, missing readings, bills and debtors.
    std::ranges::stable_sort(actions,
        [](Action const& a, Action const& b) { return severity_rank(a.severity) < severity_rank(b.severity); });
    // Every row carries the month as route_params, even those not tied to it; with nothing to do
    // the array is empty.
    json rows = json::array();
    for (auto const& action : actions)
        rows.push_back({ { "key", action.key }, { "severity", action.severity }, { "title", action.title },
            { "detail", action.detail }, { "count", action.count }, { "route", action.route },
            { "route_params", { { "year", month.year }, { "month", month.month } } } });
    return rows;
}

}
