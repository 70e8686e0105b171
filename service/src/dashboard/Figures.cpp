/*
 * Shared figures and formatting for the dashboard. It covers month and date text, the working
 * month, money and percent JSON, and the Romanian plural choice. It also computes billing, receipt
 * and debt sums per tenant and checks whether the caller may see an apartment. Amounts are integer
 * bani: money_json renders them with two decimals and percent_json renders tenths of a percent.
 * The functions keep no state between calls.
 */
#include "dashboard/Figures.h"

#include "app/Clock.h"
#include "billing/ClosedMonths.h"
#include "http/ApiError.h"
#include "money/Decimal.h"
#include "validation/QueryValues.h"

#include <chrono>
#include <cstdio>

namespace treplinor::dashboard {

using nlohmann::json;

namespace {

constexpr char const* DASHBOARD_MODULE = "acasa";

std::chrono::sys_days day_of(std::string const& date)
{
    int year = 0;
    unsigned month = 0;
    unsigned day = 0;
    if (std::sscanf(date.c_str(), "%d-%u-%u", &year, &month, &day) != 3)
        return {};
    // Text that does not start with three numbers gives the zero time point, 1970-01-01.
    return std::chrono::sys_days(std::chrono::year(year) / std::chrono::month(month) / std::chrono::day(day));
}

}

std::string Month::first_day() const
{
    char text[32];
    // The modulo keeps each field within its printed width. Year 2024, month 3 gives "2024-03-01".
    std::snprintf(text, sizeof text, "%04d-%02d-01", year % 10000, month % 100);
    return text;
}

std::string today_text(std::int64_t now_seconds) { return app::iso_utc(now_seconds).substr(0, 10); }

Month month_of(std::string const& date)
{
    int year = 0;
    int month = 0;
    if (std::sscanf(date.c_str(), "%d-%d", &year, &month) != 2 || month < 1 || month > 12)
        return { 2000, 1 };
    return { year, month };
}

Month working_month(db::Connection& db, std::int64_t tenant_id, std::string const& today)
{
    // Each side reads one entry of its period index from the top instead of every bill.
    auto const latest = db.query_int("SELECT MAX(i) FROM (SELECT * FROM (SELECT period_year * 12 + period_month - 1 "
                                     "AS i FROM bills WHERE tenant_id = ? ORDER BY period_year DESC, period_month DESC "
                                     "LIMIT 1) UNION ALL SELECT * FROM (SELECT period_year * 12 + period_month - 1 "
                                     "FROM provider_invoices WHERE tenant_id = ? AND status <> 'cancelled' "
                                     "ORDER BY period_year DESC, period_month DESC LIMIT 1))",
        { tenant_id, tenant_id });
    if (!latest)
        return month_of(today);
    return Month::from_index(static_cast<int>(*latest));
}

json money_json(std::int64_t bani) { return money::decimal_json(bani, 2); }

json period_json(Month month)
{
    return { { "year", month.year }, { "month", month.month },
        { "label", billing::month_label(month.year, month.month) } };
}

json percent_json(std::int64_t part, std::int64_t whole)
{
    // A zero or negative whole gives 0 instead of a division.
    if (whole <= 0)
        return 0;
    // Tenths of a percent, rounded half away from zero, in 128 bits so that large sums cannot overflow.
    __int128 const scaled = static_cast<__int128>(part) * 1000;
    __int128 const magnitude = scaled < 0 ? -scaled : scaled;
    // Half the divisor is added to round the magnitude before the sign is restored. Part 1 of 3
    // gives (1000 + 1) / 3 = 333, shown as 33.3.
    auto const tenths = static_cast<std::int64_t>((magnitude + whole / 2) / whole);
    return money::decimal_json(scaled < 0 ? -tenths : tenths, 1);
}

std::string plural_ro(std::int64_t count, std::string const& one, std::string const& few, std::string const& many)
{
    if (count == 1)
        return one;
    auto const rest = count % 100;
    // 1 takes `one`. 0, 2..19 and counts ending in 01..19, such as 101, take `few`. 20 and 100
    // take `many`.
    if (count == 0 || (rest >= 1 && rest <= 19))
        return few;
    return many;
}

std::int64_t billed_in(db::Connection& db, std::int64_t tenant_id, Month month)
{
    // A bill's charges are the total amount plus both fund parts and penalties, the same sum the
    // analyses use.
    return db
        .query_int("SELECT COALESCE(SUM(total_amount + repair_fund + rolling_fund + penalties), 0) FROM bills "
                   "WHERE tenant_id = ? AND period_year = ? AND period_month = ?",
            { tenant_id, std::int64_t { month.year }, std::int64_t { month.month } })
        .value_or(0);
}

std::int64_t collected_for_bills_of(db::Connection& db, std::int64_t tenant_id, Month month)
{
    // For each bill, the part paid beyond its brought-forward balance, capped at its charges,
    // summed over the month.
    return db
        .query_int("SELECT COALESCE(SUM(MIN(total_amount + repair_fund + rolling_fund + penalties, "
                   "MAX(0, total_paid - balance_brought_forward))), 0) FROM bills "
                   "WHERE tenant_id = ? AND period_year = ? AND period_month = ?",
            { tenant_id, std::int64_t { month.year }, std::int64_t { month.month } })
        .value_or(0);
}

std::int64_t collected_in(db::Connection& db, std::int64_t tenant_id, Month month)
{
    // The date range runs from the month's first day up to but excluding the next month's first
    // day.
    return db
        .query_int("SELECT COALESCE(SUM(amount), 0) FROM receipts WHERE tenant_id = ? AND status = 'issued' "
                   "AND receipt_date >= ? AND receipt_date < ?",
            { tenant_id, month.first_day(), month.first_day_after() })
        .value_or(0);
}

Outstanding outstanding(db::Connection& db, std::int64_t tenant_id)
{
    // Grouped by apartment rather than counted DISTINCT: the owed bills' index is already in apartment order.
    auto stmt = db.prepare("SELECT COALESCE(SUM(owed), 0), COUNT(*) FROM (SELECT SUM(amount_to_pay) AS owed "
                           "FROM bills WHERE tenant_id = ? AND superseded_by_id IS NULL AND amount_to_pay > 0 "
                           "GROUP BY apartment_id)");
    stmt.bind_all({ tenant_id });
    stmt.step();
    return { stmt.int64(0), stmt.int64(1) };
}

std::vector<ApartmentDebt> apartment_debts(
    db::Connection& db, std::int64_t tenant_id, std::optional<std::int64_t> only_apartment)
{
    // Reads every bill's charges, and amount_to_pay only for bills not superseded. The order is
    // building, staircase, apartment number (numeric, then as text), then newest bill first, so
    // settle sees each apartment's bills newest first.
    std::string sql = "SELECT b.apartment_id, a.number, b.total_amount + b.repair_fund + b.rolling_fund + b.penalties, "
                      "b.due_date, CASE WHEN b.superseded_by_id IS NULL THEN b.amount_to_pay ELSE 0 END "
                      "FROM bills AS b JOIN apartments AS a ON a.id = b.apartment_id "
                      "JOIN buildings AS bl ON bl.id = a.building_id JOIN staircases AS s ON s.id = a.staircase_id "
                      "WHERE b.tenant_id = ?";
    std::vector<db::Value> params { tenant_id };
    if (only_apartment) {
        sql += " AND b.apartment_id = ?";
        params.emplace_back(*only_apartment);
    }
    sql += " ORDER BY bl.name, s.name, CAST(a.number AS INTEGER), a.number, a.id, b.period_year DESC, "
           "b.period_month DESC, b.id DESC";
    auto stmt = db.prepare(sql);
    stmt.bind_all(params);

    struct Bill {
        std::int64_t charges;
        std::string due_date;
    };
    std::vector<ApartmentDebt> debts;
    std::vector<Bill> bills; // the current apartment's, newest first
    ApartmentDebt current;
    // Debt 150 over bills charging 100 and 100, newest first, counts 2 months, and the oldest due
    // date is the second bill's. Apartments owing nothing are not added.
    auto settle = [&debts, &bills, &current] {
        if (current.amount > 0) {
            // The debt covers the newest charges first; the bill it reaches last is the oldest unpaid one.
            auto left = current.amount;
            for (auto const& bill : bills) {
                if (left <= 0)
                    break;
                ++current.months;
                current.oldest_due_date = bill.due_date;
                left -= bill.charges;
            }
            debts.push_back(current);
        }
        bills.clear();
    };
    while (stmt.step()) {
        auto const apartment_id = stmt.int64(0);
        // The ORDER BY keeps each apartment's rows together, so a new id closes the group before
        // it.
        if (apartment_id != current.apartment_id) {
            settle();
            current = { apartment_id, stmt.text(1), 0, 0, std::nullopt };
        }
        bills.push_back({ stmt.int64(2), stmt.text(3) });
        current.amount += stmt.int64(4);
    }
    // Closes the last apartment's group.
    settle();
    return debts;
}

std::int64_t days_since(std::string const& date, std::string const& today)
{
    auto const days = (day_of(today) - day_of(date)).count();
    // A date after today counts as zero days.
    return days > 0 ? days : 0;
}

bool reads_every_apartment(tenancy::TenantRequest const& call)
{
    char const grade = call.grade(DASHBOARD_MODULE);
    // Grade R or W reads every apartment. Any other grade sees only the apartments the user is
    // listed on as a resident.
    return grade == 'R' || grade == 'W';
}

std::int64_t visible_apartment(tenancy::TenantRequest& call, std::int64_t apartment_id)
{
    // Both checks answer not-found, so an apartment that exists but is not held looks the same as
    // a missing one.
    if (!call.db.query_int(
            "SELECT 1 FROM apartments WHERE id = ? AND tenant_id = ?", { apartment_id, call.tenant.tenant_id }))
        throw http::ApiError::not_found();
    if (!reads_every_apartment(call)
        && !call.db.query_int("SELECT 1 FROM apartment_residents WHERE apartment_id = ? AND user_id = ? "
                              "AND tenant_id = ?",
            { apartment_id, call.user.id, call.tenant.tenant_id }))
        throw http::ApiError::not_found();
    return apartment_id;
}

int query_months(http::Request const& request)
{
    http::ValidationErrors errors;
    auto const months
        = validation::query_integer(request, "months", 1, 60, "Numărul de luni este între 1 și 60.", errors);
    if (!errors.empty())
        throw http::ApiError::validation(errors);
    // Defaults to 12 when absent, and a value outside 1..60 is a validation error.
    return static_cast<int>(months.value_or(12));
}

}
