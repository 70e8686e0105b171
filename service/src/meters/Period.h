#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace treplinor::meters {

// A billing month; its ordinal counts months from year 0 so that months compare and step as integers.
struct Period {
    int year = 0;
    int month = 0;

    int ordinal() const { return year * 12 + month - 1; }
    static Period from_ordinal(int ordinal) { return { ordinal / 12, ordinal % 12 + 1 }; }
    Period plus(int months) const { return from_ordinal(ordinal() + months); }
    bool operator==(Period const&) const = default;
    bool operator<(Period const& other) const { return ordinal() < other.ordinal(); }
    bool operator<=(Period const& other) const { return ordinal() <= other.ordinal(); }

    // "2026-03"
    std::string text() const;
    // "2026-03-01"
    std::string first_day() const;
    // "2026-03-31"
    std::string last_day() const;
};

// "2026-03" (a date "2026-03-15" also names its month); nullopt for anything else.
std::optional<Period> parse_month(std::string_view text);

// The month of an ISO date or timestamp.
Period period_of(std::string_view iso_date);

}
