#pragma once

#include "db/Connection.h"
#include "meters/Period.h"

#include <cstdint>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

namespace treplinor::meters {

// A quantity billed to an apartment in the months it has no reading of the utility. Quantities in thousandths.
struct Convention {
    std::int64_t id = 0;
    std::int64_t apartment_id = 0;
    std::int64_t utility_type_id = 0;
    std::string rule_type {}; // "fixed", "per_person", "average"
    std::optional<std::int64_t> monthly_value {};
    std::optional<std::int64_t> per_person_value {};
    std::optional<std::int64_t> average_months {};
    std::string valid_from {}; // a month's first day
    std::optional<std::string> valid_until {}; // a month's last day, or open-ended
    std::string reason {};
    std::optional<std::string> approved_by {}, approved_at {};
    std::optional<std::string> created_by_name {};

    bool in_force(Period period) const;
    // The months [first, last] it covers; last is nullopt when open-ended.
    Period first_month() const;
    std::optional<Period> last_month() const;
};

// Months without a reading are estimated from this many earlier months with readings when no convention applies.
inline constexpr int AUTOMATIC_AVERAGE_MONTHS = 6;

struct ConventionFilter {
    std::optional<std::int64_t> id {};
    std::optional<std::int64_t> apartment_id {};
    std::optional<std::int64_t> utility_type_id {};
};

std::vector<Convention> load_conventions(db::Connection& db, std::int64_t tenant_id, ConventionFilter const& filter);

// Two periods overlap; an open end is the far future.
bool periods_overlap(Period first_a, std::optional<Period> last_a, Period first_b, std::optional<Period> last_b);

// One utility's readings of an association summed per apartment and month, up to a month: what averages and copies
// of earlier months are computed from.
class ConsumptionBook {
public:
    // Nothing read: for rules that never look at readings.
    ConsumptionBook() = default;
    // The months up to `last` and at most MONTHS_KEPT before it, the furthest any average or history looks.
    ConsumptionBook(db::Connection& db, std::int64_t tenant_id, std::int64_t utility_type_id, Period last);

    static constexpr int MONTHS_KEPT = 36;

    // The apartment's read consumption of the month; nullopt when no meter of the utility was read.
    std::optional<std::int64_t> read(std::int64_t apartment_id, Period period) const;
    // The average of the last `months` months with readings before `period`, half away from zero; nullopt when none.
    std::optional<std::int64_t> average_before(std::int64_t apartment_id, Period period, int months) const;

private:
    std::map<std::int64_t, std::map<int, std::int64_t>> m_by_apartment; // apartment → month ordinal → sum
};

// Persons of each apartment valid on a month's first day, in ten-thousandths.
std::map<std::int64_t, std::int64_t> persons_at(db::Connection& db, std::int64_t tenant_id, Period period);

// The quantity a convention bills for the month.
std::int64_t convention_quantity(Convention const& convention, ConsumptionBook const& book,
    std::map<std::int64_t, std::int64_t> const& persons, Period period);

// How an apartment's month of a utility is billed.
struct MonthConsumption {
    std::int64_t quantity = 0;
    enum class Source { Reading, Convention, Average, Missing } source = Source::Missing;
};

// Every active apartment with a meter of the utility in use in the month, a reading in it, or a convention in force.
std::map<std::int64_t, MonthConsumption> month_consumption(
    db::Connection& db, std::int64_t tenant_id, std::int64_t utility_type_id, Period period);

}
