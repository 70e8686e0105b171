#pragma once

#include "money/Scaled.h"

#include <array>
#include <cstddef>
#include <optional>
#include <string_view>

namespace treplinor::parameters {

// Every parameter value is held in ten-thousandths, the finest any key keeps.
using ParameterValue = money::Scaled<4>;

enum class ParameterKey { Persons, PersonDays, Quota, SurfaceTotal, SurfaceUseful, RadiatorElements, Custom };

struct ParameterKeyInfo {
    ParameterKey key;
    std::string_view name;
    std::string_view label;
    int decimals; // how many decimals a written value may carry
};

inline constexpr std::array<ParameterKeyInfo, 7> PARAMETER_KEYS { {
    { ParameterKey::Persons, "persons", "Nr. persoane", 0 },
    { ParameterKey::PersonDays, "person_days", "Nr. crt. persoane", 3 },
    { ParameterKey::Quota, "quota", "Cotă-parte indiviză", 4 },
    { ParameterKey::SurfaceTotal, "surface_total", "Supr. totală (mp)", 3 },
    { ParameterKey::SurfaceUseful, "surface_useful", "Supr. utilă (mp)", 3 },
    { ParameterKey::RadiatorElements, "radiator_elements", "Nr. elemenți calorifer", 0 },
    { ParameterKey::Custom, "custom", "Alt parametru", 4 },
} };

constexpr std::size_t index_of(ParameterKey key) { return static_cast<std::size_t>(key); }

inline std::optional<ParameterKey> parse_parameter_key(std::string_view name)
{
    for (auto const& info : PARAMETER_KEYS)
        if (info.name == name)
            return info.key;
    return std::nullopt;
}

inline ParameterKeyInfo const& info_of(ParameterKey key) { return PARAMETER_KEYS[index_of(key)]; }

// The values of every key for one apartment, in ten-thousandths, in the order of PARAMETER_KEYS.
using ParameterValues = std::array<std::int64_t, PARAMETER_KEYS.size()>;

}
