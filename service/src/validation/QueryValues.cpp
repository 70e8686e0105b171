/*
 * Reads whole numbers from the query string and adds a message to a shared error list when one is
 * invalid. query_year and query_month fix the bounds and messages. query_period needs both, fills
 * in "choose" messages for absent values and throws a 422 with everything at once.
 */
#include "validation/QueryValues.h"

#include <charconv>

namespace treplinor::validation {

std::optional<std::int64_t> query_integer(http::Request const& request, std::string const& name, std::int64_t min,
    std::int64_t max, std::string const& message, http::ValidationErrors& errors)
{
    auto const text = request.query_value(name);
    // An absent or empty parameter is not an error here; query_period is the one that makes it
    // required.
    if (!text || text->empty())
        return std::nullopt;
    std::int64_t value = 0;
    // The whole text must parse, so "12a", " 12" and "+5" are refused, and so is "13" for a month
    // because it is out of range.
    auto const [end, error] = std::from_chars(text->data(), text->data() + text->size(), value);
    if (error != std::errc() || end != text->data() + text->size() || value < min || value > max) {
        errors.add(name, message);
        return std::nullopt;
    }
    return value;
}

std::optional<std::int64_t> query_year(
    http::Request const& request, http::ValidationErrors& errors, std::string const& name)
{
    return query_integer(request, name, FIRST_YEAR, LAST_YEAR, "Anul nu este valid.", errors);
}

std::optional<std::int64_t> query_month(
    http::Request const& request, http::ValidationErrors& errors, std::string const& name)
{
    return query_integer(request, name, 1, 12, "Luna este între 1 și 12.", errors);
}

std::pair<int, int> query_period(
    http::Request const& request, std::string const& year_key, std::string const& month_key)
{
    http::ValidationErrors errors;
    auto const year = query_year(request, errors, year_key);
    auto const month = query_month(request, errors, month_key);
    // The "choose" message is added only when no parse error was recorded, so a malformed year
    // gives one message, not two.
    if (!year && !errors.has(year_key))
        errors.add(year_key, "Alege anul.");
    if (!month && !errors.has(month_key))
        errors.add(month_key, "Alege luna.");
    if (!errors.empty())
        throw http::ApiError::validation(errors);
    // Dereferencing is sound here because an empty error list means both values were found and
    // valid.
    return { static_cast<int>(*year), static_cast<int>(*month) };
}

}
