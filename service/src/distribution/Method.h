/*
 * Names the distribution methods and maps each to the key stored and sent as text; the enum's
 * order must match METHOD_KEYS, since both conversions use the enumerator's value as the array
 * index.
 */
#pragma once

#include <array>
#include <optional>
#include <string_view>

namespace treplinor::distribution {

enum class Method { PerApartment, PerPerson, PerQuota, PerShares, PerConsumption, PerMeterCount, PerParameter, Manual };

inline constexpr std::array<std::string_view, 8> METHOD_KEYS { "per_apartment", "per_person", "per_quota", "per_shares",
    "per_consumption", "per_meter_count", "per_parameter", "manual" };

inline std::optional<Method> parse_method(std::string_view key)
{
    for (std::size_t i = 0; i < METHOD_KEYS.size(); ++i)
        if (METHOD_KEYS[i] == key)
            return static_cast<Method>(i);
    return std::nullopt;
}

inline std::string_view method_key(Method method) { return METHOD_KEYS[static_cast<std::size_t>(method)]; }

/* Only these two methods need a utility type, whose meters they read. */
inline bool reads_meters(Method method) { return method == Method::PerConsumption || method == Method::PerMeterCount; }

}
