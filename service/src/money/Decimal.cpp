/*
 * Converts decimal text and JSON numbers to exact integer counts of 10^-decimals and back, with no
 * floating-point arithmetic on the value. parse_decimal does the work. decimal_from_json and
 * rescale turn their input into text and pass it through parse_decimal. append_decimal writes the
 * shortest text, and format_decimal and decimal_json build on it.
 */
#include "money/Decimal.h"

#include <charconv>
#include <cstdint>
#include <string>

namespace treplinor::money {

namespace {

constexpr unsigned __int128 LIMIT = INT64_MAX;

bool is_digit(char c) { return c >= '0' && c <= '9'; }

std::string_view trimmed(std::string_view text)
{
    auto const first = text.find_first_not_of(" \t\r\n");
    if (first == std::string_view::npos)
        return {};
    return text.substr(first, text.find_last_not_of(" \t\r\n") - first + 1);
}

}

DecimalUnits parse_decimal(std::string_view text, int decimals, Rounding rounding)
{
    text = trimmed(text);
    std::size_t at = 0;
    bool negative = false;
    if (at < text.size() && (text[at] == '-' || text[at] == '+'))
        negative = text[at++] == '-';

    // All significant digits in order, and how many of them stand after the separator.
    std::string digits;
    std::size_t fraction_digits = 0;
    bool any_digit = false;
    // Leading zeros are kept here and stripped below. any_digit accepts "5." and ".5", which have
    // digits on only one side, while "." alone is not a number.
    for (; at < text.size() && is_digit(text[at]); ++at, any_digit = true)
        digits.push_back(text[at]);
    if (at < text.size() && (text[at] == '.' || text[at] == ',')) {
        for (++at; at < text.size() && is_digit(text[at]); ++at, any_digit = true, ++fraction_digits)
            digits.push_back(text[at]);
    }
    if (!any_digit)
        return DecimalError::NotANumber;

    long long exponent = 0;
    if (at < text.size() && (text[at] == 'e' || text[at] == 'E')) {
        ++at;
        bool exponent_negative = false;
        if (at < text.size() && (text[at] == '-' || text[at] == '+'))
            exponent_negative = text[at++] == '-';
        if (at == text.size() || !is_digit(text[at]))
            return DecimalError::NotANumber;
        for (; at < text.size() && is_digit(text[at]); ++at)
            exponent = std::min<long long>(exponent * 10 + (text[at] - '0'), 100000);
        if (exponent_negative)
            exponent = -exponent;
    }
    if (at != text.size())
        return DecimalError::NotANumber;

    auto const first_significant = digits.find_first_not_of('0');
    if (first_significant == std::string::npos)
        return std::int64_t { 0 };
    digits.erase(0, first_significant);

    // The value is digits × 10^shift units.
    long long shift = exponent - static_cast<long long>(fraction_digits) + decimals;
    // Trailing zeros move into the shift, so the last kept digit is nonzero. A negative shift
    // therefore drops a nonzero digit, which is why Refuse fails on any drop.
    while (digits.back() == '0') {
        digits.pop_back();
        ++shift;
    }
    std::string_view kept = digits;
    char first_dropped = '0';
    if (shift < 0) {
        auto const drop = static_cast<std::size_t>(-shift);
        // Dropping more digits than exist leaves 0 with first_dropped '0', since the value is
        // below half a unit. Dropping exactly all of them keeps the first digit for rounding.
        if (drop > digits.size()) {
            kept = {};
        } else {
            kept = std::string_view(digits).substr(0, digits.size() - drop);
            first_dropped = digits[digits.size() - drop];
        }
        if (rounding == Rounding::Refuse)
            return DecimalError::TooManyDecimals; // the last digit dropped is not zero
    }
    // Checked before multiplying, so the loop below runs at most 19 times and the 128-bit
    // magnitude cannot overflow.
    if (shift > 0 && static_cast<long long>(kept.size()) + shift > 19)
        return DecimalError::OutOfRange;
    if (kept.size() > 19)
        return DecimalError::OutOfRange;

    unsigned __int128 magnitude = 0;
    for (char c : kept)
        magnitude = magnitude * 10 + static_cast<unsigned>(c - '0');
    for (long long i = 0; i < shift; ++i)
        magnitude *= 10;
    // Half away from zero works on the magnitude alone: "-0,005" at 2 decimals keeps nothing,
    // drops '5', and becomes -1.
    if (first_dropped >= '5')
        magnitude += 1;
    if (magnitude > LIMIT)
        return DecimalError::OutOfRange;
    auto const units = static_cast<std::int64_t>(magnitude);
    return negative ? -units : units;
}

DecimalUnits decimal_from_json(nlohmann::json const& value, int decimals, Rounding rounding)
{
    if (value.is_number_integer())
        return parse_decimal(value.is_number_unsigned() ? std::to_string(value.get<std::uint64_t>())
                                                        : std::to_string(value.get<std::int64_t>()),
            decimals, rounding);
    // to_chars gives the shortest text that reads back to the same double. It may use exponent
    // form such as "1e+20", which parse_decimal accepts.
    if (value.is_number_float()) {
        char buffer[64];
        auto const result = std::to_chars(buffer, buffer + sizeof buffer, value.get<double>());
        return parse_decimal(
            std::string_view(buffer, static_cast<std::size_t>(result.ptr - buffer)), decimals, rounding);
    }
    if (value.is_string())
        return parse_decimal(value.get_ref<std::string const&>(), decimals, rounding);
    return DecimalError::NotANumber;
}

// On the hot list path (three figures a row), so no temporary strings.
void append_decimal(std::string& out, std::int64_t units, int decimals)
{
    unsigned long long const magnitude
        = units < 0 ? 0ULL - static_cast<unsigned long long>(units) : static_cast<unsigned long long>(units);
    char digits[24];
    auto const end = std::to_chars(digits, digits + sizeof digits, magnitude).ptr;
    auto length = static_cast<int>(end - digits);
    if (units < 0)
        out.push_back('-');
    // A number with no more digits than decimals has integer part 0: -1 at 2 decimals prints "-0"
    // here, then ".01" below.
    if (length <= decimals) {
        out.push_back('0');
    } else {
        out.append(digits, static_cast<std::size_t>(length - decimals));
    }
    // The fraction's digits, with the leading zeros a short number needs and without trailing zeros.
    int last = length;
    // Trailing zeros of the fraction are cut: 1250 at 2 decimals gives digits "1250" and last 3,
    // so ".5", making "12.5" in all.
    while (last > length - decimals && last > 0 && digits[last - 1] == '0')
        --last;
    int const fraction_start = length - decimals;
    // No fraction digit is left, as for 0 or a whole value, so no separator is written.
    if (last <= fraction_start || (last <= 0))
        return;
    out.push_back('.');
    // A negative fraction_start counts the zeros between the point and the first digit.
    for (int i = fraction_start; i < 0; ++i)
        out.push_back('0');
    out.append(digits + std::max(fraction_start, 0), static_cast<std::size_t>(last - std::max(fraction_start, 0)));
}

std::string format_decimal(std::int64_t units, int decimals)
{
    std::string out;
    append_decimal(out, units, decimals);
    return out;
}

nlohmann::json decimal_json(std::int64_t units, int decimals)
{
    std::int64_t divisor = 1;
    for (int i = 0; i < decimals; ++i)
        divisor *= 10;
    // Whole values go out as JSON integers: 1200 at 2 decimals is 12, while 1250 is parsed from
    // "12.5" into a JSON float.
    if (units % divisor == 0)
        return units / divisor;
    // The double nearest the exact text prints back as that text.
    return nlohmann::json::parse(format_decimal(units, decimals));
}

DecimalUnits rescale(std::int64_t units, int from_decimals, int to_decimals)
{
    // The text round trip does the scaling and rounding: 12345 from 3 to 2 decimals reads "12.345"
    // and gives 1235.
    return parse_decimal(format_decimal(units, from_decimals), to_decimals, Rounding::HalfAwayFromZero);
}

}
