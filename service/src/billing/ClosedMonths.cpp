/*
 * Checks that no closed month falls in a span of accounting periods, and names months for the
 * messages. The single-month check calls the span check with equal bounds, and the span check
 * throws a locked error naming the earliest closed month it finds.
 */
#include "billing/ClosedMonths.h"

#include "http/ApiError.h"

#include <array>

namespace treplinor::billing {

std::string month_label(int year, int month)
{
    static constexpr std::array<char const*, 12> NAMES { "Ianuarie", "Februarie", "Martie", "Aprilie", "Mai", "Iunie",
        "Iulie", "August", "Septembrie", "Octombrie", "Noiembrie", "Decembrie" };
    // An out-of-range month gives only the year, so month 13 of 2024 reads "2024".
    if (month < 1 || month > 12)
        return std::to_string(year);
    return std::string(NAMES[static_cast<std::size_t>(month - 1)]) + " " + std::to_string(year);
}

void ensure_month_open(db::Connection& db, std::int64_t tenant_id, int year, int month)
{
    ensure_months_open(db, tenant_id, year, month, std::pair { year, month });
}

void ensure_months_open(db::Connection& db, std::int64_t tenant_id, int first_year, int first_month,
    std::optional<std::pair<int, int>> last)
{
    auto stmt = db.prepare("SELECT period_year, period_month FROM closed_months WHERE tenant_id = ? "
                           "AND period_year * 12 + period_month >= ? AND period_year * 12 + period_month <= ? "
                           "ORDER BY period_year, period_month LIMIT 1");
    // Months compare as year*12+month, so March 2024 is 24291. Without a last month, every month
    // from the first onward is checked.
    std::int64_t const until = last ? std::int64_t { last->first } * 12 + last->second : INT64_MAX;
    stmt.bind_all({ tenant_id, std::int64_t { first_year } * 12 + first_month, until });
    if (stmt.step())
        throw http::ApiError::locked("Perioada "
            + month_label(static_cast<int>(stmt.int64(0)), static_cast<int>(stmt.int64(1))) + " este închisă.");
}

}
