/*
 * Works out what each apartment is billed for one utility in a month, and loads the conventions
 * and reading history that this needs. load_conventions builds a filtered query over
 * consumption_conventions. ConsumptionBook runs one query for per-apartment monthly sums up to a
 * given month, and read and average_before then answer from that map without touching the
 * database. month_consumption collects the candidate apartments first. It then picks each one's
 * quantity in a fixed priority: the month's reading, then a convention in force, then the
 * automatic average of earlier read months.
 */
#include "meters/Conventions.h"

#include "money/Scaled.h"
#include "parameters/ParameterStore.h"

#include <cstdlib>

namespace treplinor::meters {

namespace {

// SQL NULL becomes nullopt, so an unset optional column can be told apart from zero or empty text.
std::optional<std::string> optional_text(db::Statement& stmt, int column)
{
    return stmt.is_null(column) ? std::nullopt : std::optional(stmt.text(column));
}

std::optional<std::int64_t> optional_int(db::Statement& stmt, int column)
{
    return stmt.is_null(column) ? std::nullopt : std::optional(stmt.int64(column));
}

// n / d half away from zero, for non-negative d.
std::int64_t divided(std::int64_t n, std::int64_t d)
{
    // Rounds half away from zero through integer arithmetic on the magnitude: 7/2 gives (14+2)/4 =
    // 4, -7/2 gives -4, and 5/3 gives (10+3)/6 = 2.
    auto const magnitude = (std::llabs(n) * 2 + d) / (d * 2);
    return n < 0 ? -magnitude : magnitude;
}

}

// valid_from holds a month's first day, so its period is the first month covered.
Period Convention::first_month() const { return period_of(valid_from); }

std::optional<Period> Convention::last_month() const
{
    // No valid_until means the convention is open-ended and has no last month.
    return valid_until ? std::optional(period_of(*valid_until)) : std::nullopt;
}

bool Convention::in_force(Period period) const
{
    auto const last = last_month();
    // Both ends are inclusive, so a convention from March to May is in force in March and in May.
    return first_month() <= period && (!last || period <= *last);
}

bool periods_overlap(Period first_a, std::optional<Period> last_a, Period first_b, std::optional<Period> last_b)
{
    // Closed intervals, with a missing last month meaning no end. Jan–Mar and Mar–open overlap
    // because they share March. Jan–Feb and Mar–open do not, since March <= February is false.
    return (!last_b || first_a <= *last_b) && (!last_a || first_b <= *last_a);
}

std::vector<Convention> load_conventions(db::Connection& db, std::int64_t tenant_id, ConventionFilter const& filter)
{
    // The LEFT JOIN keeps conventions whose creator has no user row; created_by_name is then null.
    std::string sql = "SELECT c.id, c.apartment_id, c.utility_type_id, c.rule_type, c.monthly_value, "
                      "c.per_person_value, c.average_months, c.valid_from, c.valid_until, c.reason, c.approved_by, "
                      "c.approved_at, u.name FROM consumption_conventions c LEFT JOIN users u ON u.id = c.created_by "
                      "WHERE c.tenant_id = ?";
    // Each filter that is set adds one AND clause and pushes its value in the same order, so the
    // placeholders and params stay aligned.
    std::vector<db::Value> params { tenant_id };
    if (filter.id) {
        sql += " AND c.id = ?";
        params.emplace_back(*filter.id);
    }
    if (filter.apartment_id) {
        sql += " AND c.apartment_id = ?";
        params.emplace_back(*filter.apartment_id);
    }
    if (filter.utility_type_id) {
        sql += " AND c.utility_type_id = ?";
        params.emplace_back(*filter.utility_type_id);
    }
    // Sorted by start month and then id; month_consumption depends on this order when two
    // conventions are in force at once.
    sql += " ORDER BY c.valid_from, c.id";
    auto stmt = db.prepare(sql);
    stmt.bind_all(params);
    std::vector<Convention> conventions;
    while (stmt.step()) {
        conventions.push_back({ .id = stmt.int64(0),
            .apartment_id = stmt.int64(1),
            .utility_type_id = stmt.int64(2),
            .rule_type = stmt.text(3),
            .monthly_value = optional_int(stmt, 4),
            .per_person_value = optional_int(stmt, 5),
            .average_months = optional_int(stmt, 6),
            .valid_from = stmt.text(7),
            .valid_until = optional_text(stmt, 8),
            .reason = stmt.text(9),
            .approved_by = optional_text(stmt, 10),
            .approved_at = optional_text(stmt, 11),
            .created_by_name = optional_text(stmt, 12) });
    }
    return conventions;
}

ConsumptionBook::ConsumptionBook(db::Connection& db, std::int64_t tenant_id, std::int64_t utility_type_id, Period last)
{
    // Sums all non-distributor meters of the utility per apartment and month, so an apartment with
    // two meters gets one total. The month key is year*12+month-1, e.g. March 2024 is 24290.
    auto stmt = db.prepare("SELECT m.apartment_id, r.period_year * 12 + r.period_month - 1, SUM(r.consumption) "
                           "FROM meter_readings r JOIN meters m ON m.id = r.meter_id "
                           "WHERE r.tenant_id = ? AND m.utility_type_id = ? AND m.scope <> 'distributor' "
                           "AND r.period_year * 12 + r.period_month - 1 BETWEEN ? AND ? GROUP BY 1, 2");
    // BETWEEN is inclusive, so the window is MONTHS_KEPT earlier months plus `last` itself: 37
    // months.
    stmt.bind_all(
        { tenant_id, utility_type_id, std::int64_t { last.ordinal() - MONTHS_KEPT }, std::int64_t { last.ordinal() } });
    while (stmt.step())
        m_by_apartment[stmt.int64(0)][static_cast<int>(stmt.int64(1))] = stmt.int64(2);
}

std::optional<std::int64_t> ConsumptionBook::read(std::int64_t apartment_id, Period period) const
{
    auto const apartment = m_by_apartment.find(apartment_id);
    if (apartment == m_by_apartment.end())
        return std::nullopt;
    // A month with no reading row is absent from the map, which is not the same as a zero
    // consumption.
    auto const month = apartment->second.find(period.ordinal());
    return month == apartment->second.end() ? std::nullopt : std::optional(month->second);
}

std::optional<std::int64_t> ConsumptionBook::average_before(std::int64_t apartment_id, Period period, int months) const
{
    auto const apartment = m_by_apartment.find(apartment_id);
    if (apartment == m_by_apartment.end() || months < 1)
        return std::nullopt;
    auto const& by_month = apartment->second;
    std::int64_t sum = 0;
    std::int64_t count = 0;
    // lower_bound finds the first month at or after `period`; reversing it starts at the latest
    // month before `period` and walks back. Months without readings are skipped rather than
    // counted as zero. Example: Jan=10, Mar=20, May=30, period June, months 2: May and Mar give
    // 50/2 = 25.
    for (auto it = std::make_reverse_iterator(by_month.lower_bound(period.ordinal()));
         it != by_month.rend() && count < months; ++it, ++count)
        sum += it->second;
    // No earlier month with a reading gives nullopt, never a division by zero.
    return count == 0 ? std::nullopt : std::optional(divided(sum, count));
}

std::map<std::int64_t, std::int64_t> persons_at(db::Connection& db, std::int64_t tenant_id, Period period)
{
    std::map<std::int64_t, std::int64_t> persons;
    for (auto const& apartment : parameters::apartments_at(db, tenant_id, period.first_day()))
        persons[apartment.id] = apartment.values[parameters::index_of(parameters::ParameterKey::Persons)];
    return persons;
}

std::int64_t convention_quantity(Convention const& convention, ConsumptionBook const& book,
    std::map<std::int64_t, std::int64_t> const& persons, Period period)
{
    // per_person multiplies the per-person quantity (thousandths) by the person count
    // (ten-thousandths). An apartment missing from `persons` counts 0 persons, and a product that
    // yields no value bills 0.
    if (convention.rule_type == "per_person") {
        auto const found = persons.find(convention.apartment_id);
        auto const count = found == persons.end() ? 0 : found->second;
        auto const product = money::Quantity::product(
            money::Quantity::from_units(convention.per_person_value.value_or(0)), money::Scaled<4>::from_units(count));
        return product ? product->units() : 0;
    }
    if (convention.rule_type == "average") {
        // Without average_months the automatic six-month window is used; no earlier readings bill
        // 0.
        auto const months = static_cast<int>(convention.average_months.value_or(AUTOMATIC_AVERAGE_MONTHS));
        return book.average_before(convention.apartment_id, period, months).value_or(0);
    }
    // Any other rule_type, "fixed" included, bills monthly_value, or 0 when it is null.
    return convention.monthly_value.value_or(0);
}

std::map<std::int64_t, MonthConsumption> month_consumption(
    db::Connection& db, std::int64_t tenant_id, std::int64_t utility_type_id, Period period)
{
    std::map<std::int64_t, MonthConsumption> result;
    // Apartments whose meter of the utility was in use during the month, or was read in it.
    auto meters
        = db.prepare("SELECT DISTINCT m.apartment_id FROM meters m JOIN apartments a ON a.id = m.apartment_id "
                     "WHERE m.tenant_id = ? AND m.utility_type_id = ? AND m.scope <> 'distributor' AND a.is_active = 1 "
                     "AND ((COALESCE(m.install_date, '') <= ? AND (m.is_active = 1 OR m.deactivated_at >= ?)) "
                     "OR EXISTS (SELECT 1 FROM meter_readings r WHERE r.meter_id = m.id AND r.period_year = ? "
                     "AND r.period_month = ?))");
    // A null install_date becomes '', which sorts before any date, so such a meter counts as
    // installed. A meter deactivated during the month still counts because deactivated_at >= the
    // first day.
    meters.bind_all({ tenant_id, utility_type_id, period.last_day(), period.first_day(), std::int64_t { period.year },
        std::int64_t { period.month } });
    while (meters.step())
        result[meters.int64(0)];

    ConsumptionBook const book(db, tenant_id, utility_type_id, period);
    std::map<std::int64_t, Convention> conventions;
    // Conventions arrive sorted by valid_from, so when several are in force for one apartment, the
    // one starting latest (then highest id) overwrites the others.
    for (auto& convention : load_conventions(db, tenant_id, { .utility_type_id = utility_type_id }))
        if (convention.in_force(period))
            conventions[convention.apartment_id] = std::move(convention);
    // Apartments that have a convention but no counted meter are added only when active; the query
    // is skipped when no convention is in force.
    if (!conventions.empty()) {
        auto active = db.prepare("SELECT id FROM apartments WHERE tenant_id = ? AND is_active = 1");
        active.bind(1, tenant_id);
        std::set<std::int64_t> active_ids;
        while (active.step())
            active_ids.insert(active.int64(0));
        for (auto const& [apartment, convention] : conventions)
            if (active_ids.contains(apartment))
                result[apartment];
    }
    // Persons are loaded at most once, and only when a per_person convention is actually applied.
    std::optional<std::map<std::int64_t, std::int64_t>> persons;
    for (auto& [apartment, month] : result) {
        // A reading always beats a convention, and a convention beats the automatic average. When
        // none applies, the entry keeps Missing with quantity 0.
        if (auto const read = book.read(apartment, period)) {
            month = { *read, MonthConsumption::Source::Reading };
        } else if (auto const convention = conventions.find(apartment); convention != conventions.end()) {
            if (!persons && convention->second.rule_type == "per_person")
                persons = persons_at(db, tenant_id, period);
            // Non-per_person rules never look at the persons map, so an empty one is enough when
            // it was not loaded.
            static std::map<std::int64_t, std::int64_t> const none;
            month = { convention_quantity(convention->second, book, persons ? *persons : none, period),
                MonthConsumption::Source::Convention };
        } else if (auto const average = book.average_before(apartment, period, AUTOMATIC_AVERAGE_MONTHS)) {
            month = { *average, MonthConsumption::Source::Average };
        }
    }
    return result;
}

}
