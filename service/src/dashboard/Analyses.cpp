/*
 * Computes the chart analyses: cash flow over a window of months, a year's expenses by category,
 * debt aging with a trend, and one apartment's bill history. The windowed analyses start from
 * working_month and months_up_to. by_month then fetches every month in one grouped query keyed by
 * month index, and value_at reads one month, with zero where no row exists. Bills and invoices are
 * placed by their billing period, and receipts by their date, through the two SQL index
 * expressions.
 */
#include "dashboard/Analyses.h"

#include <algorithm>

namespace treplinor::dashboard {

using nlohmann::json;

namespace {

// The result runs oldest first and ends on last: last = March 2024 with count 3 gives January,
// February, March 2024. Callers read front() and back(), so count must be at least one. The months
// passed in by the route handlers come from query_months, which keeps them in 1..60.
std::vector<Month> months_up_to(Month last, int count)
{
    std::vector<Month> months;
    for (int i = count - 1; i >= 0; --i)
        months.push_back(Month::from_index(last.index() - i));
    return months;
}

// Both expressions give year * 12 + month - 1, so January 2024 is 24288. The receipt form takes
// the year and month from the first seven characters of a YYYY-MM-DD date. Results are compared
// with Month::index() values.
constexpr char const* MONTH_OF_BILL = "period_year * 12 + period_month - 1";
constexpr char const* MONTH_OF_RECEIPT
    = "CAST(substr(r.receipt_date, 1, 4) AS INTEGER) * 12 + CAST(substr(r.receipt_date, 6, 2) AS INTEGER) - 1";

// One grouped query instead of one per month: rows of (month index, amount…).
std::map<int, std::vector<std::int64_t>> by_month(
    db::Connection& db, std::string const& sql, std::vector<db::Value> const& params, int columns)
{
    auto stmt = db.prepare(sql);
    stmt.bind_all(params);
    std::map<int, std::vector<std::int64_t>> rows;
    while (stmt.step()) {
        // Column 0 is the month index, and the next `columns` columns are appended as amounts in
        // order.
        auto& row = rows[static_cast<int>(stmt.int64(0))];
        for (int column = 1; column <= columns; ++column)
            row.push_back(stmt.int64(column));
    }
    return rows;
}

std::int64_t value_at(std::map<int, std::vector<std::int64_t>> const& rows, int month, std::size_t column)
{
    auto const found = rows.find(month);
    // A month with no row reads as zero, so gaps in the data show as zero rather than going
    // missing.
    return found == rows.end() ? 0 : found->second[column];
}

// The limits are inclusive: 30 days falls in "0-30", 31 days in "31-60", and 91 days or more in
// "91+".
char const* bucket_of(std::int64_t days)
{
    if (days <= 30)
        return "0-30";
    if (days <= 60)
        return "31-60";
    if (days <= 90)
        return "61-90";
    return "91+";
}

}

json cashflow(db::Connection& db, std::int64_t tenant_id, int months, std::string const& today)
{
    auto const window = months_up_to(working_month(db, tenant_id, today), months);
    auto const first = std::int64_t { window.front().index() };
    auto const last = std::int64_t { window.back().index() };
    // Column 0 is what each month's bills charged. Column 1 is the part paid on those charges:
    // total paid less the brought-forward balance, floored at zero and capped at the charges. For
    // charges 100, paid 150 and 80 brought forward, that is min(100, 70) = 70.
    auto const bills = by_month(db,
        std::string("SELECT ") + MONTH_OF_BILL
            + ", SUM(total_amount + repair_fund + rolling_fund + penalties), "
              "SUM(MIN(total_amount + repair_fund + rolling_fund + penalties, "
              "MAX(0, total_paid - balance_brought_forward))) FROM bills WHERE tenant_id = ? AND "
            + MONTH_OF_BILL + " BETWEEN ? AND ? GROUP BY 1",
        { tenant_id, first, last }, 2);
    // Receipts are filtered by date text, from the window's first day up to but excluding the day
    // after its last month.
    auto const receipts = by_month(db,
        std::string("SELECT ") + MONTH_OF_RECEIPT
            + ", SUM(r.amount) FROM receipts AS r WHERE r.tenant_id = ? AND r.status = 'issued' "
              "AND r.receipt_date >= ? AND r.receipt_date < ? GROUP BY 1",
        { tenant_id, window.front().first_day(), window.back().first_day_after() }, 1);
    auto const invoices = by_month(db,
        std::string("SELECT ") + MONTH_OF_BILL
            + ", SUM(amount_total) FROM provider_invoices WHERE tenant_id = ? AND status <> 'cancelled' AND "
            + MONTH_OF_BILL + " BETWEEN ? AND ? GROUP BY 1",
        { tenant_id, first, last }, 1);
    std::int64_t billed_total = 0;
    std::int64_t collected_total = 0;
    std::int64_t expenses_total = 0;
    json series = json::array();
    for (auto const month : window) {
        auto const billed = value_at(bills, month.index(), 0);
        auto const collected = value_at(receipts, month.index(), 0);
        auto const expenses = value_at(invoices, month.index(), 0);
        billed_total += billed;
        collected_total += collected;
        expenses_total += expenses;
        auto row = period_json(month);
        row["billed"] = money_json(billed);
        row["collected"] = money_json(collected);
        row["expenses"] = money_json(expenses);
        // The rate puts the paid-on-charges column over the month's charges. percent_json gives 0
        // for a month with nothing billed.
        row["collection_rate"] = percent_json(value_at(bills, month.index(), 1), billed);
        series.push_back(row);
    }
    // The date range is the same as for the receipts series, so the method amounts add up to the
    // collected total.
    auto stmt
        = db.prepare("SELECT payment_method, SUM(amount) FROM receipts WHERE tenant_id = ? AND status = 'issued' "
                     "AND receipt_date >= ? AND receipt_date < ? GROUP BY payment_method ORDER BY payment_method");
    stmt.bind_all({ tenant_id, window.front().first_day(), window.back().first_day_after() });
    json methods = json::object();
    std::int64_t all = 0;
    std::int64_t digital = 0;
    while (stmt.step()) {
        auto const method = stmt.text(0);
        methods[method] = money_json(stmt.int64(1));
        all += stmt.int64(1);
        // Only "card" and "online" count as digital. Every other method counts toward the whole
        // only.
        if (method == "card" || method == "online")
            digital += stmt.int64(1);
    }
    return { { "months", months }, { "series", series }, { "payment_methods", methods },
        { "digital_share", percent_json(digital, all) },
        { "totals",
            { { "billed", money_json(billed_total) }, { "collected", money_json(collected_total) },
                { "expenses", money_json(expenses_total) } } } };
}

json expenses_by_category(db::Connection& db, std::int64_t tenant_id, int year)
{
    // The same filter serves both the chosen year and the year before, so the shares and the
    // year-on-year change agree.
    auto year_total = [&db, tenant_id](int of_year) {
        return db
            .query_int("SELECT COALESCE(SUM(amount_total), 0) FROM provider_invoices WHERE tenant_id = ? "
                       "AND status <> 'cancelled' AND period_year = ?",
                { tenant_id, std::int64_t { of_year } })
            .value_or(0);
    };
    auto const total = year_total(year);
    auto const previous = year_total(year - 1);
    // HAVING drops categories totalling zero, and ties sort by name, then by id. The inner join
    // leaves out invoices with no matching category, but those still count in total, so the shares
    // need not add up to 100.
    auto stmt = db.prepare("SELECT c.id, c.name, SUM(i.amount_total) AS total FROM provider_invoices AS i "
                           "JOIN expense_categories AS c ON c.id = i.expense_category_id WHERE i.tenant_id = ? "
                           "AND i.status <> 'cancelled' AND i.period_year = ? GROUP BY c.id HAVING total > 0 "
                           "ORDER BY total DESC, c.name, c.id");
    stmt.bind_all({ tenant_id, std::int64_t { year } });
    json categories = json::array();
    while (stmt.step())
        categories.push_back({ { "id", stmt.int64(0) }, { "name", stmt.text(1) },
            { "total", money_json(stmt.int64(2)) }, { "share", percent_json(stmt.int64(2), total) } });
    return { { "year", year }, { "categories", categories }, { "total", money_json(total) },
        { "previous_year_total", money_json(previous) },
        { "yoy_change", previous > 0 ? percent_json(total - previous, previous) : json(nullptr) } };
}

json debtors(db::Connection& db, std::int64_t tenant_id, int months, std::string const& today)
{
    // Kept mutable because it is sorted below, after the aging sums are taken.
    auto debts = apartment_debts(db, tenant_id);
    std::int64_t total = 0;
    std::map<std::string, std::int64_t> buckets { { "0-30", 0 }, { "31-60", 0 }, { "61-90", 0 }, { "91+", 0 } };
    for (auto const& debt : debts) {
        total += debt.amount;
        // A debt with no due date counts as zero days old and lands in "0-30".
        buckets[bucket_of(debt.oldest_due_date ? days_since(*debt.oldest_due_date, today) : 0)] += debt.amount;
    }
    json aging = json::array();
    for (auto const* bucket : { "0-30", "31-60", "61-90", "91+" })
        aging.push_back({ { "bucket", bucket }, { "amount", money_json(buckets[bucket]) },
            { "share", percent_json(buckets[bucket], total) } });

    // Largest first; equal amounts keep the apartment order.
    std::ranges::stable_sort(debts, [](ApartmentDebt const& a, ApartmentDebt const& b) { return a.amount > b.amount; });
    // Only the ten largest debts are listed, while debtor_count still counts all of them.
    constexpr std::size_t TOP = 10;
    json top = json::array();
    for (std::size_t i = 0; i < debts.size() && i < TOP; ++i) {
        auto const& debt = debts[i];
        top.push_back({ { "apartment_id", debt.apartment_id }, { "number", debt.number },
            { "amount", money_json(debt.amount) }, { "months", debt.months },
            { "oldest_days", debt.oldest_due_date ? days_since(*debt.oldest_due_date, today) : 0 } });
    }

    // Everything the bills charged up to each month's end, less what receipts dated by then paid on bills.
    auto const window = months_up_to(working_month(db, tenant_id, today), months);
    // Charges of every month up to the window's end are grouped by month, so the loop below can
    // add them up cumulatively.
    auto const charged = by_month(db,
        std::string("SELECT ") + MONTH_OF_BILL
            + ", SUM(total_amount + repair_fund + rolling_fund + penalties) FROM bills WHERE tenant_id = ? AND "
            + MONTH_OF_BILL + " <= ? GROUP BY 1",
        { tenant_id, std::int64_t { window.back().index() } }, 1);
    // Only allocations made to a bill count. There is no date bound, so payments from every month
    // are present for the latest-month case.
    auto const paid = by_month(db,
        std::string("SELECT ") + MONTH_OF_RECEIPT
            + ", SUM(ra.amount) FROM receipt_allocations AS ra JOIN receipts AS r ON r.id = ra.receipt_id "
              "WHERE r.tenant_id = ? AND r.status = 'issued' AND ra.bill_id IS NOT NULL GROUP BY 1",
        { tenant_id }, 1);
    json trend = json::array();
    for (auto const month : window) {
        std::int64_t owed = 0;
        // Each window month sums the charges of all months up to and including it.
        for (auto const& [index, row] : charged)
            owed += index <= month.index() ? row[0] : 0;
        // The working month counts every payment up to today, so the trend ends on the total owed now.
        bool const latest = month.index() == window.back().index();
        for (auto const& [index, row] : paid)
            owed -= latest || index <= month.index() ? row[0] : 0;
        trend.push_back({ { "year", month.year }, { "month", month.month },
            { "outstanding", money_json(std::max<std::int64_t>(0, owed)) } });
    }
    return { { "total_outstanding", money_json(total) }, { "debtor_count", debts.size() }, { "aging", aging },
        { "top_debtors", top }, { "trend", trend } };
}

json apartment_history(
    db::Connection& db, std::int64_t tenant_id, std::int64_t apartment_id, int months, std::string const& today)
{
    auto const window = months_up_to(working_month(db, tenant_id, today), months);
    // Filtered to the one apartment, so the list has at most one entry.
    auto const debts = apartment_debts(db, tenant_id, apartment_id);
    json series = json::array();
    for (auto const month : window) {
        std::vector<db::Value> const period { tenant_id, std::int64_t { month.year }, std::int64_t { month.month } };
        // The bill's own charges, and what was paid towards them once its arrears were settled.
        auto own = db.prepare("SELECT total_amount + repair_fund + rolling_fund + penalties, "
                              "MIN(total_amount + repair_fund + rolling_fund + penalties, "
                              "MAX(0, total_paid - balance_brought_forward)) FROM bills "
                              "WHERE tenant_id = ? AND period_year = ? AND period_month = ? AND apartment_id = ?");
        // The apartment id goes last, matching the placeholder order in the own query.
        auto params = period;
        params.emplace_back(apartment_id);
        own.bind_all(params);
        // step() returns false when the apartment had no bill that month, and the amount and paid
        // then show zero.
        bool const has_bill = own.step();
        auto all
            = db.prepare("SELECT COUNT(*), COALESCE(SUM(total_amount + repair_fund + rolling_fund + penalties), 0) "
                         "FROM bills WHERE tenant_id = ? AND period_year = ? AND period_month = ?");
        all.bind_all(period);
        all.step();
        auto const count = all.int64(0);
        // Rounded half away from zero to the ban; amounts are not negative.
        auto const average = count > 0 ? (all.int64(1) + count / 2) / count : 0;
        series.push_back({ { "year", month.year }, { "month", month.month }, { "label", period_json(month)["label"] },
            { "amount", money_json(has_bill ? own.int64(0) : 0) }, { "paid", money_json(has_bill ? own.int64(1) : 0) },
            { "average", money_json(average) } });
    }
    // The single entry's amount is the apartment's debt, and an empty list means it owes nothing.
    return { { "apartment_id", apartment_id }, { "outstanding", money_json(debts.empty() ? 0 : debts.front().amount) },
        { "series", series } };
}

}
