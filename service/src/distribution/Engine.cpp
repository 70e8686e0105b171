/*
 * Computes how an amount is split among apartments. eligible_apartments keeps active, non-exempt
 * apartments that pass every AreaFilter. distribute turns each one into a weight by method and
 * splits the amount with split_largest_remainder. Apartments whose weight is not positive get no
 * share, so their part ends in unallocated. The Basis kept with each share tells screens what the
 * weight was. comes_before gives the order callers sort into, which also decides ties in the
 * remainder split.
 */
#include "distribution/Engine.h"

#include "distribution/LargestRemainder.h"

#include <algorithm>
#include <charconv>
#include <cstdlib>
#include <tuple>

namespace treplinor::distribution {

using parameters::ParameterKey;

namespace {

// "12B" → 12; a number without leading digits sorts after every numbered one.
std::int64_t leading_number(std::string const& number)
{
    std::int64_t value = 0;
    auto const [end, error] = std::from_chars(number.data(), number.data() + number.size(), value);
    // from_chars stops at the first non-digit, so "12B" gives 12. "B2" or "" leaves end at the
    // start, and an out-of-range number sets an error; both become INT64_MAX.
    return error == std::errc() && end != number.data() ? value : INT64_MAX;
}

std::int64_t parameter(Apartment const& apartment, ParameterKey key)
{
    return apartment.values[parameters::index_of(key)];
}

struct Weight {
    std::int64_t value = 0;
    std::optional<Basis> basis;
};

// eligible_count is used only for the per-apartment basis.
Weight weight_of(Apartment const& apartment, DistributionInput const& input, std::int64_t eligible_count)
{
    switch (input.method) {
    case Method::PerApartment:
        // Every apartment weighs 1; the basis reports how many share.
        return { 1, Basis { "total_apartments", eligible_count, 0 } };
    case Method::PerPerson: {
        auto const persons = parameter(apartment, ParameterKey::Persons);
        return { persons, Basis { "persons", persons, 4 } };
    }
    case Method::PerQuota: {
        auto const quota = parameter(apartment, ParameterKey::Quota);
        return { quota, Basis { "quota", quota, 4 } };
    }
    case Method::PerShares: {
        auto const useful = parameter(apartment, ParameterKey::SurfaceUseful);
        // Useful surface is preferred; total surface is used when useful is zero.
        auto const surface = useful > 0 ? useful : parameter(apartment, ParameterKey::SurfaceTotal);
        return { surface, Basis { "shares", surface, 4 } };
    }
    case Method::PerConsumption: {
        auto const found = input.consumption.find(apartment.id);
        auto const quantity = found == input.consumption.end() ? 0 : found->second.quantity.units();
        // A negative reading weighs zero and gets no share, though the basis still shows the raw
        // quantity.
        return { std::max<std::int64_t>(quantity, 0), Basis { "consumption", quantity, 3 } };
    }
    case Method::PerMeterCount: {
        auto const found = input.meter_counts.find(apartment.id);
        auto const count = found == input.meter_counts.end() ? 0 : found->second;
        return { count, Basis { "meters", count, 0 } };
    }
    case Method::PerParameter: {
        // Dereferencing is sound because require_method_inputs has already refused PerParameter
        // without a key.
        auto const value = parameter(apartment, *input.parameter);
        return { value, Basis { "parameter_value", value, 4 } };
    }
    case Method::Manual: {
        auto const found = input.manual_amounts.find(apartment.id);
        // The absolute value is only a weight, so manual amounts act as proportions of
        // input.amount. Example: {1: 300, 2: 100} over 200 gives 150 and 50.
        return { found == input.manual_amounts.end() ? 0 : std::llabs(found->second), std::nullopt };
    }
    }
    // Reached only for a value outside the listed methods; a zero weight means no share.
    return {};
}

void require_method_inputs(DistributionInput const& input)
{
    if (input.method == Method::PerParameter && !input.parameter)
        throw InputError("parameter_key", "Alege parametrul după care se împarte suma.");
    if (input.method == Method::Manual && input.manual_amounts.empty())
        throw InputError("manual_amounts", "Metoda manuală are nevoie de suma fiecărui apartament.");
}

bool passes(Apartment const& apartment, AreaFilter const& filter)
{
    // An unset part is skipped; a set but empty part rejects everyone.
    if (filter.staircases && !filter.staircases->contains(apartment.staircase_id))
        return false;
    if (filter.members && !filter.members->contains(apartment.id))
        return false;
    return !filter.excluded.contains(apartment.id);
}

}

bool comes_before(Apartment const& left, Apartment const& right)
{
    // Comparing the numeric prefix before the text puts "2" before "10"; "12A" and "12B" fall
    // through to the text, and id breaks exact ties.
    return std::make_tuple(left.building_id, left.staircase_id, leading_number(left.number), left.number, left.id)
        < std::make_tuple(right.building_id, right.staircase_id, leading_number(right.number), right.number, right.id);
}

void sort_in_apartment_order(std::vector<Apartment>& apartments)
{
    std::sort(apartments.begin(), apartments.end(), comes_before);
}

std::vector<Apartment const*> eligible_apartments(
    std::vector<Apartment> const& apartments, std::span<AreaFilter const> filters)
{
    std::vector<Apartment const*> eligible;
    for (auto const& apartment : apartments) {
        if (!apartment.is_active || apartment.is_exempt)
            continue;
        // With no filters, all_of is true and every active, non-exempt apartment is eligible.
        if (std::all_of(filters.begin(), filters.end(),
                [&apartment](AreaFilter const& filter) { return passes(apartment, filter); }))
            eligible.push_back(&apartment);
    }
    return eligible;
}

Distribution distribute(std::vector<Apartment const*> const& eligible, DistributionInput const& input)
{
    require_method_inputs(input);
    auto const count = static_cast<std::int64_t>(eligible.size());

    // More units than apartments: the apartments carry only their units' part, the rest stays with nobody.
    std::int64_t shared = input.amount;
    // Example in bani: 100000 over 8 apartments with eligible_units 10 shares 80000, leaving 20000
    // unallocated.
    if (input.method == Method::PerApartment && input.eligible_units) {
        // Fewer units than apartments would hand out more than the amount, so it is refused.
        if (*input.eligible_units < count)
            throw InputError("eligible_units",
                "Unitățile eligibile nu pot fi mai puține decât apartamentele care plătesc (" + std::to_string(count)
                    + ").");
        shared = scale_rounded(input.amount, count, *input.eligible_units);
    }

    std::vector<Weight> weights;
    weights.reserve(eligible.size());
    std::vector<std::int64_t> values;
    values.reserve(eligible.size());
    for (auto const* apartment : eligible) {
        weights.push_back(weight_of(*apartment, input, count));
        values.push_back(weights.back().value);
    }
    // parts lines up index by index with eligible and weights.
    auto const parts = split_largest_remainder(shared, values);

    Distribution result;
    result.amount = input.amount;
    for (std::size_t i = 0; i < eligible.size(); ++i) {
        // No share line is made for a non-positive weight, and its part is not added to allocated,
        // so it lands in unallocated.
        if (values[i] <= 0)
            continue;
        result.shares.push_back({ eligible[i]->id, eligible[i]->number, parts[i], weights[i].basis });
        result.allocated += parts[i];
        if (input.method == Method::PerConsumption) {
            auto const found = input.consumption.find(eligible[i]->id);
            // One estimated reading marks the whole distribution as an estimate.
            result.is_estimate = result.is_estimate || (found != input.consumption.end() && found->second.is_estimate);
        }
    }
    // Includes the eligible_units remainder and parts of zero-weight apartments; with every weight
    // zero, all of amount is unallocated.
    result.unallocated = input.amount - result.allocated;
    return result;
}

}
