/*
 * Shares an invoice amount or a line over the apartments of one month. The constructor loads and
 * sorts the apartments once; distribute then resolves the line's column, method and utility type,
 * fetches consumption or meter counts lazily per utility, builds the area filters and hands the
 * eligible apartments with the input to the engine. Columns and meter data stay cached for the
 * distributor's lifetime, so one instance serves a single month of a single tenant.
 */
#include "distribution/MonthDistributor.h"

#include "distribution/Areas.h"
#include "parameters/ParameterStore.h"

#include <cstdio>

namespace treplinor::distribution {

std::string first_day_of(int year, int month)
{
    char text[16];
    // Zero-padded to a fixed form, so month 3 gives "-03-01" after the four-digit year.
    std::snprintf(text, sizeof text, "%04d-%02d-01", year, month);
    return text;
}

std::optional<Column> find_column(db::Connection& db, std::int64_t tenant_id, std::int64_t column_id)
{
    auto stmt = db.prepare("SELECT id, name, distribution_method, utility_type_id, staircase_ids, "
                           "excluded_apartment_ids FROM expense_categories WHERE id = ? AND tenant_id = ?");
    stmt.bind_all({ column_id, tenant_id });
    if (!stmt.step())
        return std::nullopt;
    // An unknown stored method falls back to per-apartment, and a null utility type becomes
    // nullopt.
    return Column { stmt.int64(0), stmt.text(1), parse_method(stmt.text(2)).value_or(Method::PerApartment),
        stmt.is_null(3) ? std::nullopt : std::optional(stmt.int64(3)), parse_id_list(stmt.text(4)),
        parse_id_list(stmt.text(5)) };
}

MonthDistributor::MonthDistributor(
    db::Connection& db, std::int64_t tenant_id, int year, int month, meters::ConsumptionSource const& consumption)
    : m_db(db)
    , m_tenant_id(tenant_id)
    , m_year(year)
    , m_month(month)
    , m_consumption(consumption)
    , m_first_day(first_day_of(year, month))
{
    // Apartments and their parameter values are taken as of the month's first day, which is why
    // m_first_day is set in the initializer list before this body runs.
    auto rows = parameters::apartments_at(db, tenant_id, m_first_day);
    m_apartments.reserve(rows.size());
    for (auto& row : rows)
        m_apartments.push_back({ row.id, row.building_id, row.staircase_id, std::move(row.number), row.is_active,
            row.is_exempt, row.values });
    sort_in_apartment_order(m_apartments);
}

Column const& MonthDistributor::column(std::int64_t id)
{
    if (auto const found = m_columns.find(id); found != m_columns.end())
        return found->second;
    auto loaded = find_column(m_db, m_tenant_id, id);
    if (!loaded)
        throw InputError("category_id", "Coloana aleasă nu există.");
    // std::map keeps its nodes in place, so the returned reference stays valid while other columns
    // are cached later.
    return m_columns.emplace(id, std::move(*loaded)).first->second;
}

Distribution MonthDistributor::distribute(LineSpec const& line, InvoiceArea const* invoice)
{
    auto const& own_column = column(line.category_id);
    DistributionInput input;
    input.amount = line.amount;
    input.method = line.method.value_or(own_column.method);
    input.parameter = line.parameter;
    input.manual_amounts = line.manual_amounts;

    if (reads_meters(input.method)) {
        // The line's utility type overrides the column's; the meter methods fail with an
        // InputError when neither has one.
        auto const utility = line.utility_type_id ? line.utility_type_id : own_column.utility_type_id;
        if (!utility)
            throw InputError("utility_type_id",
                "Alege tipul de contor — fără el, repartizarea pe consum sau pe număr de contoare nu are ce citi.");
        if (input.method == Method::PerConsumption) {
            auto found = m_consumption_by_utility.find(*utility);
            if (found == m_consumption_by_utility.end())
                found = m_consumption_by_utility
                            .emplace(*utility, m_consumption.consumption(m_db, m_tenant_id, *utility, m_year, m_month))
                            .first;
            input.consumption = found->second;
        } else {
            auto found = m_meters_by_utility.find(*utility);
            if (found == m_meters_by_utility.end()) {
                found = m_meters_by_utility
                            .emplace(
                                *utility, m_consumption.active_meter_counts(m_db, m_tenant_id, *utility, m_first_day))
                            .first;
            }
            input.meter_counts = found->second;
        }
    }

    // The column's staircases and exclusions and the line's own area always apply; an invoice adds
    // its own staircase and exclusion filter and its eligible units, which only a whole-invoice
    // distribution carries.
    std::vector<AreaFilter> filters {
        staircases_and_exclusions(own_column.staircase_ids, own_column.excluded_apartment_ids),
        line_area(m_db, m_tenant_id, line.scope_type, line.scope_id, line.scope_apartment_ids),
    };
    if (invoice) {
        filters.push_back(staircases_and_exclusions(invoice->staircase_ids, invoice->excluded_apartment_ids));
        input.eligible_units = invoice->eligible_units;
    }
    return distribution::distribute(eligible_apartments(m_apartments, filters), input);
}

}
