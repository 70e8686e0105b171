/*
 * Builds the FieldSpecs for a billing period's year and month in a body, with the same bounds the
 * query helpers use. Both are required integers; callers can swap in their own messages.
 */
#include "validation/PeriodFields.h"

#include "validation/QueryValues.h"

#include <utility>

namespace treplinor::validation {

FieldSpec period_year_field(std::string name, std::string required_message, std::string invalid_message)
{
    // The year bounds are narrowed to int because Limit is built from int or text.
    return { .name = std::move(name),
        .type = FieldType::Integer,
        .required = true,
        .min = static_cast<int>(FIRST_YEAR),
        .max = static_cast<int>(LAST_YEAR),
        .required_message = std::move(required_message),
        .invalid_message = std::move(invalid_message) };
}

FieldSpec period_month_field(std::string name, std::string required_message, std::string invalid_message)
{
    return { .name = std::move(name),
        .type = FieldType::Integer,
        .required = true,
        .min = 1,
        .max = 12,
        .required_message = std::move(required_message),
        .invalid_message = std::move(invalid_message) };
}

}
