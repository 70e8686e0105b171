/*
 * Reads the optional from and to query days and turns them into SQL bounds: query_date_range
 * validates both, and restrict_to_range appends one condition and its bound parameter for each day
 * that is set.
 */
#include "receipts/DateRange.h"

#include "validation/FieldValidation.h"

namespace treplinor::receipts {

DateRange query_date_range(http::Request const& request)
{
    http::ValidationErrors errors;
    DateRange range;
    auto read = [&](std::string const& name) -> std::optional<std::string> {
        auto const value = request.query_value(name);
        // A missing or empty value means no bound. Whatever coerce_field records for either field
        // is thrown together once both fields are read.
        if (!value || value->empty())
            return std::nullopt;
        validation::FieldSpec const field { .name = name, .type = validation::FieldType::Date };
        auto const stored = validation::coerce_field(field, http::Json(*value), errors);
        if (auto const* text = std::get_if<std::string>(&stored))
            return *text;
        return std::nullopt;
    };
    range.from = read("from");
    range.to = read("to");
    if (!errors.empty())
        throw http::ApiError::validation(errors);
    return range;
}

void restrict_to_range(
    DateRange const& range, std::string const& column, std::string& where, std::vector<db::Value>& params)
{
    // A stored value with a time after the day still sorts at or after that day's plain date, so
    // the lower bound needs no trimming.
    if (range.from) {
        where += " AND " + column + " >= ?";
        params.emplace_back(*range.from);
    }
    if (range.to) {
        // Stored dates may carry a time after the day.
        where += " AND substr(" + column + ", 1, 10) <= ?";
        params.emplace_back(*range.to);
    }
}

}
