#pragma once

#include <nlohmann/json.hpp>

#include <cstdint>
#include <string>
#include <string_view>
#include <variant>

namespace treplinor::money {

// Exact decimals as whole units of 10^-decimals: money, quantities and tariffs never pass through floating point
// between the JSON edge and the database.

enum class DecimalError { NotANumber, TooManyDecimals, OutOfRange };

enum class Rounding {
    Refuse, // digits beyond the kept decimals must be zero
    HalfAwayFromZero, // 0.005 → 0.01, -0.005 → -0.01
};

using DecimalUnits = std::variant<std::int64_t, DecimalError>;

// "12.5", "-0,005", "1e9", "+3": a point or a comma separates the decimals.
DecimalUnits parse_decimal(std::string_view text, int decimals, Rounding rounding);

// A JSON number, or a string holding one (forms send text). A JSON float is read through its shortest exact
// decimal form, which is the text the client wrote whenever that text has at most 15 significant digits.
DecimalUnits decimal_from_json(nlohmann::json const& value, int decimals, Rounding rounding);

// The shortest text: "12.5", "0", "-0.01".
std::string format_decimal(std::int64_t units, int decimals);
void append_decimal(std::string& out, std::int64_t units, int decimals);
// A JSON number for answers, which keep plain numbers (12.5 for money).
nlohmann::json decimal_json(std::int64_t units, int decimals);

// units × 10^(to − from), half away from zero when decimals are dropped; OutOfRange when it does not fit.
DecimalUnits rescale(std::int64_t units, int from_decimals, int to_decimals);

}
