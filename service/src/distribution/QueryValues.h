#pragma once

#include "http/ApiError.h"
#include "http/Http.h"

#include <cstdint>
#include <optional>
#include <string>

namespace treplinor::distribution {

// A whole number from the query between `min` and `max`; nullopt when absent or blank, an error when it is not one.
std::optional<std::int64_t> query_integer(http::Request const& request, std::string const& name, std::int64_t min,
    std::int64_t max, std::string const& message, http::ValidationErrors& errors);

// The period of "year" and "month" from the query, both required; 422 otherwise.
std::pair<int, int> query_period(
    http::Request const& request, std::string const& year_key = "year", std::string const& month_key = "month");

}
