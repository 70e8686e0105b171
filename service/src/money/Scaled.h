#pragma once

#include "money/Decimal.h"

#include <compare>
#include <cstdint>
#include <optional>
#include <stdexcept>
#include <string>

namespace treplinor::money {

// A decimal with a fixed number of decimals, held as a 64-bit count of its smallest unit.
template<int Decimals>
class Scaled {
public:
    static constexpr int DECIMALS = Decimals;

    constexpr Scaled() = default;
    static constexpr Scaled from_units(std::int64_t units) { return Scaled(units); }

    static std::optional<Scaled> parse(std::string_view text, Rounding rounding = Rounding::Refuse)
    {
        return from(parse_decimal(text, Decimals, rounding));
    }
    static std::optional<Scaled> from_json(nlohmann::json const& value, Rounding rounding = Rounding::Refuse)
    {
        return from(decimal_from_json(value, Decimals, rounding));
    }

    constexpr std::int64_t units() const { return m_units; }
    std::string to_string() const { return format_decimal(m_units, Decimals); }
    nlohmann::json to_json() const { return decimal_json(m_units, Decimals); }

    // nullopt instead of wrapping around.
    std::optional<Scaled> checked_add(Scaled other) const
    {
        std::int64_t sum = 0;
        if (__builtin_add_overflow(m_units, other.m_units, &sum))
            return std::nullopt;
        return Scaled(sum);
    }
    Scaled operator+(Scaled other) const
    {
        auto sum = checked_add(other);
        if (!sum)
            throw std::overflow_error("decimal sum out of range");
        return *sum;
    }
    Scaled& operator+=(Scaled other) { return *this = *this + other; }
    Scaled operator-() const { return Scaled(-m_units); }

    // The product of two decimals kept at this type's decimals, half away from zero.
    template<int A, int B>
    static std::optional<Scaled> product(Scaled<A> left, Scaled<B> right)
    {
        __int128 const raw = static_cast<__int128>(left.units()) * right.units();
        constexpr int DROP = A + B - Decimals;
        static_assert(DROP >= 0, "a product keeps at most the decimals of its factors");
        __int128 divisor = 1;
        for (int i = 0; i < DROP; ++i)
            divisor *= 10;
        __int128 const magnitude = (raw < 0 ? -raw : raw);
        __int128 const rounded = (magnitude + divisor / 2) / divisor;
        if (rounded > INT64_MAX)
            return std::nullopt;
        auto const units = static_cast<std::int64_t>(rounded);
        return Scaled(raw < 0 ? -units : units);
    }

    // The analyser reads the defaulted comparison's hidden 0 as a null pointer.
    auto operator<=>(Scaled const&) const = default; // NOLINT(modernize-use-nullptr)

private:
    constexpr explicit Scaled(std::int64_t units)
        : m_units(units)
    { }

    static std::optional<Scaled> from(DecimalUnits const& parsed)
    {
        if (auto const* units = std::get_if<std::int64_t>(&parsed))
            return Scaled(*units);
        return std::nullopt;
    }

    std::int64_t m_units = 0;
};

// Whole bani.
using Money = Scaled<2>;
// Indexes, consumptions, surfaces, persons × days.
using Quantity = Scaled<3>;
using Tariff = Scaled<4>;
// Percentages, such as a unit's share of the common property.
using Percent = Scaled<4>;

}
