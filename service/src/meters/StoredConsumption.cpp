/*
 * Reads per-apartment consumption and live meter counts for one tenant and utility from the
 * database, behind the ConsumptionSource interface. consumption() reshapes the month_consumption
 * result into a quantity with status flags. active_meter_counts() counts meters per apartment on a
 * date. stored_consumption() hands out one shared instance.
 */
#include "meters/ConsumptionSource.h"
#include "meters/Conventions.h"

namespace treplinor::meters {

namespace {

class StoredConsumption final : public ConsumptionSource {
public:
    std::map<std::int64_t, ApartmentConsumption> consumption(
        db::Connection& db, std::int64_t tenant_id, std::int64_t utility_type_id, int year, int month) const override
    {
        std::map<std::int64_t, ApartmentConsumption> result;
        for (auto const& [apartment, month_value] :
            month_consumption(db, tenant_id, utility_type_id, { year, month })) {
            using Source = MonthConsumption::Source;
            // Convention and Average sources count as estimates and Missing counts as missing; any
            // other source leaves both flags false.
            result[apartment] = { .quantity = Quantity::from_units(month_value.quantity),
                .is_estimate = month_value.source == Source::Convention || month_value.source == Source::Average,
                .is_missing = month_value.source == Source::Missing };
        }
        return result;
    }

    std::map<std::int64_t, std::int64_t> active_meter_counts(db::Connection& db, std::int64_t tenant_id,
        std::int64_t utility_type_id, std::string_view on_date) const override
    {
        // A null install date compares as '' and so counts as installed. A deactivated meter still
        // counts while its deactivation date falls after the day asked. Distributor-scope meters
        // are left out.
        auto stmt = db.prepare("SELECT apartment_id, COUNT(*) FROM meters WHERE tenant_id = ? AND utility_type_id = ? "
                               "AND scope <> 'distributor' AND COALESCE(install_date, '') <= ? "
                               "AND (is_active = 1 OR deactivated_at > ?) GROUP BY apartment_id");
        std::string const date(on_date);
        stmt.bind_all({ tenant_id, utility_type_id, date, date });
        std::map<std::int64_t, std::int64_t> counts;
        while (stmt.step())
            counts[stmt.int64(0)] = stmt.int64(1);
        return counts;
    }
};

}

ConsumptionSource const& stored_consumption()
{
    static StoredConsumption const source;
    return source;
}

}
