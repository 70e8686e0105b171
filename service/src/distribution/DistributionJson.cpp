/*
 * Turns an engine Distribution into the JSON answer of previews. Each share becomes an entry whose
 * amount goes from bani through Money, next to the totals and the method key.
 */
#include "distribution/DistributionJson.h"

#include "money/Decimal.h"
#include "money/Scaled.h"

namespace treplinor::distribution {

nlohmann::json distribution_json(Distribution const& distribution, Method method)
{
    auto amounts = nlohmann::json::array();
    for (auto const& share : distribution.shares) {
        auto basis = nlohmann::json::object();
        // Manual shares carry no basis, so their basis is an empty object rather than absent;
        // otherwise it holds exactly one key.
        if (share.basis)
            basis[std::string(share.basis->key)] = money::decimal_json(share.basis->units, share.basis->decimals);
        amounts.push_back({ { "apartment_id", share.apartment_id }, { "number", share.number },
            { "amount", money::Money::from_units(share.amount).to_json() }, { "basis", basis } });
    }
    return {
        { "amount", money::Money::from_units(distribution.amount).to_json() },
        { "allocated_amount", money::Money::from_units(distribution.allocated).to_json() },
        { "unallocated_amount", money::Money::from_units(distribution.unallocated).to_json() },
        { "is_estimate", distribution.is_estimate },
        { "method", std::string(method_key(method)) },
        { "apartment_count", distribution.shares.size() },
        { "amounts", amounts },
    };
}

}
