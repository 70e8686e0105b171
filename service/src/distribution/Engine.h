#pragma once

#include "distribution/Method.h"
#include "meters/ConsumptionSource.h"
#include "parameters/ParameterKeys.h"

#include <cstdint>
#include <map>
#include <optional>
#include <set>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

// The one distribution engine: pure functions over plain inputs, so previews, simulations and bill generation
// charge exactly the same shares.
namespace treplinor::distribution {

struct Apartment {
    std::int64_t id = 0;
    std::int64_t building_id = 0;
    std::int64_t staircase_id = 0;
    std::string number {};
    bool is_active = true;
    bool is_exempt = false;
    parameters::ParameterValues values {}; // valid on the period's first day
};

// One area narrowing who shares an amount; an unset part keeps every apartment.
struct AreaFilter {
    std::optional<std::set<std::int64_t>> staircases {};
    std::optional<std::set<std::int64_t>> members {};
    std::set<std::int64_t> excluded {};
};

struct DistributionInput {
    std::int64_t amount = 0; // bani, any sign
    Method method = Method::PerApartment;
    std::optional<parameters::ParameterKey> parameter {}; // per_parameter
    std::map<std::int64_t, std::int64_t> manual_amounts {}; // manual: apartment id → bani
    std::optional<std::int64_t> eligible_units {}; // per_apartment over more units than apartments
    std::map<std::int64_t, meters::ApartmentConsumption> consumption {}; // per_consumption
    std::map<std::int64_t, std::int64_t> meter_counts {}; // per_meter_count
};

// What an apartment's weight was made of, for the screens: "persons" 3, "consumption" 4.250 …
struct Basis {
    std::string_view key;
    std::int64_t units = 0;
    int decimals = 0;
};

struct Share {
    std::int64_t apartment_id = 0;
    std::string number {};
    std::int64_t amount = 0; // bani
    std::optional<Basis> basis {};
};

struct Distribution {
    std::int64_t amount = 0;
    std::int64_t allocated = 0;
    std::int64_t unallocated = 0;
    bool is_estimate = false;
    std::vector<Share> shares {}; // apartments with a weight above zero, in apartment order
};

// Input that cannot be distributed, named by the request field at fault.
class InputError : public std::runtime_error {
public:
    InputError(std::string field, std::string const& message)
        : std::runtime_error(message)
        , m_field(std::move(field))
    { }
    std::string const& field() const { return m_field; }

private:
    std::string m_field;
};

// Building, staircase, the number compared as a number, then id.
bool comes_before(Apartment const& left, Apartment const& right);
void sort_in_apartment_order(std::vector<Apartment>& apartments);

// Active, not exempt, and inside every filter; keeps the order of `apartments`.
std::vector<Apartment const*> eligible_apartments(
    std::vector<Apartment> const& apartments, std::span<AreaFilter const> filters);

Distribution distribute(std::vector<Apartment const*> const& eligible, DistributionInput const& input);

}
