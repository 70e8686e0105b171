#pragma once

#include <cstdint>
#include <optional>

namespace treplinor::invoices {

// The months an invoice is distributed over and its total.
struct InvoiceSchedule {
    int start_year = 0;
    int start_month = 0;
    int months = 1;
    std::int64_t total = 0; // bani
};

// The part of the total charged in the month: the total over one month; otherwise each month but the last gets the
// total divided by the months, rounded, and the last gets the rest. None when the month is outside the schedule.
std::optional<std::int64_t> amount_in_month(InvoiceSchedule const& schedule, int year, int month);

// What each month but the last is charged.
std::int64_t monthly_amount(InvoiceSchedule const& schedule);

}
