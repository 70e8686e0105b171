#include "meters/ConsumptionSource.h"

namespace treplinor::meters {

namespace {

// Until meters are stored, no apartment has a consumption or a meter.
class StoredConsumption final : public ConsumptionSource {
public:
    std::map<std::int64_t, ApartmentConsumption> consumption(
        db::Connection&, std::int64_t, std::int64_t, int, int) const override
    {
        return {};
    }
    std::map<std::int64_t, std::int64_t> active_meter_counts(
        db::Connection&, std::int64_t, std::int64_t, std::string_view) const override
    {
        return {};
    }
};

}

ConsumptionSource const& stored_consumption()
{
    static StoredConsumption const source;
    return source;
}

}
