/*
 * Formats and parses billing months as ISO text. parse_month accepts "YYYY-MM" or a full
 * "YYYY-MM-DD" date and checks the day against that month's length. period_of only reads the year
 * and month positions and falls back to 2000 and 1 when they are not numbers.
 */
#include "meters/Period.h"

#include <charconv>
#include <cstdio>

namespace treplinor::meters {

namespace {

int days_in(int year, int month)
{
    static constexpr int DAYS[] = { 31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31 };
    // Gregorian rule: 2000 is a leap year, but 2100 is not, since it divides by 100 and not by
    // 400.
    bool const leap = (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
    return month == 2 && leap ? 29 : DAYS[month - 1];
}

std::optional<int> digits(std::string_view text)
{
    int value = 0;
    auto const [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    // Requiring the whole text to be consumed rejects "2a" or "12x", where from_chars alone would
    // succeed on the leading digits.
    if (error != std::errc() || end != text.data() + text.size())
        return std::nullopt;
    return value;
}

std::string formatted(int year, int month, int day)
{
    char buffer[40];
    // Day 0 selects the month-only form that text() uses.
    if (day == 0)
        std::snprintf(buffer, sizeof buffer, "%04d-%02d", year, month);
    else
        std::snprintf(buffer, sizeof buffer, "%04d-%02d-%02d", year, month, day);
    return buffer;
}

}

std::string Period::text() const { return formatted(year, month, 0); }
std::string Period::first_day() const { return formatted(year, month, 1); }
std::string Period::last_day() const { return formatted(year, month, days_in(year, month)); }

std::optional<Period> parse_month(std::string_view text)
{
    if (text.size() != 7 && text.size() != 10)
        return std::nullopt;
    if (text[4] != '-' || (text.size() == 10 && text[7] != '-'))
        return std::nullopt;
    auto const year = digits(text.substr(0, 4));
    auto const month = digits(text.substr(5, 2));
    if (!year || !month || *year < 2000 || *year > 2100 || *month < 1 || *month > 12)
        return std::nullopt;
    if (text.size() == 10) {
        auto const day = digits(text.substr(8, 2));
        // "2025-02-29" fails because days_in(2025, 2) is 28, while "2024-02-29" passes.
        if (!day || *day < 1 || *day > days_in(*year, *month))
            return std::nullopt;
    }
    return Period { *year, *month };
}

Period period_of(std::string_view iso_date)
{
    // For "2026-03-15T10:00:00Z" this reads 2026 and 3 and ignores the rest of the text.
    return { digits(iso_date.substr(0, 4)).value_or(2000), digits(iso_date.substr(5, 2)).value_or(1) };
}

}
