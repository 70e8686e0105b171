/*
 * Works out the share of an invoice total charged in each month of a run of consecutive months.
 */
#include "invoices/InvoiceMonths.h"

#include "distribution/LargestRemainder.h"

namespace treplinor::invoices {

std::int64_t monthly_amount(InvoiceSchedule const& schedule)
{
    return schedule.months <= 1 ? schedule.total : distribution::scale_rounded(schedule.total, 1, schedule.months);
}

std::optional<std::int64_t> amount_in_month(InvoiceSchedule const& schedule, int year, int month)
{
    // The distance in months from the start; a start in month 11 and a query for month 1 of the
    // next year give offset 2.
    auto const offset = (year * 12 + month - 1) - (schedule.start_year * 12 + schedule.start_month - 1);
    auto const months = schedule.months < 1 ? 1 : schedule.months;
    if (offset < 0 || offset >= months)
        return std::nullopt;
    auto const each = monthly_amount(schedule);
    // For a total of 10,000 over 3 months, the first two months get 3,333 each and the last gets
    // 10,000 − 6,666 = 3,334.
    return offset + 1 < months ? each : schedule.total - each * (months - 1);
}

}
