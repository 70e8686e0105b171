#pragma once

#include "db/Connection.h"
#include "money/Scaled.h"

#include <cstdint>
#include <map>
#include <string_view>

namespace treplinor::meters {

using Quantity = money::Scaled<3>;

// One apartment's consumption of a utility type in a month, as the distribution engine charges it.
struct ApartmentConsumption {
    Quantity quantity;
    // Taken from a convention or an average, not from a reading of the month.
    bool is_estimate = false;
    // No reading, convention or history: the quantity is zero.
    bool is_missing = false;
};

// What the distribution engine needs to know about meters, so that it does not depend on how readings,
// replacements and conventions are stored.
class ConsumptionSource {
public:
    virtual ~ConsumptionSource() = default;

    // Every active apartment of the association that has a meter of the type (or a convention for it), by id.
    virtual std::map<std::int64_t, ApartmentConsumption> consumption(
        db::Connection& db, std::int64_t tenant_id, std::int64_t utility_type_id, int year, int month) const = 0;

    // Meters of the type in use on the date (ISO "YYYY-MM-DD"), counted per apartment; apartments with none absent.
    virtual std::map<std::int64_t, std::int64_t> active_meter_counts(
        db::Connection& db, std::int64_t tenant_id, std::int64_t utility_type_id, std::string_view on_date) const = 0;
};

// The source backed by the association's meters and readings.
ConsumptionSource const& stored_consumption();

}
