#pragma once

#include "http/ApiError.h"
#include "http/Http.h"

#include <cstdint>
#include <optional>
#include <string>
#include <utility>

namespace treplinor::validation {

// The years a billing period may fall in, for bodies and queries alike.
constexpr std::int64_t FIRST_YEAR = 2000;
constexpr std::int64_t LAST_YEAR = 2100;

// A whole number from the query between `min` and `max`; nullopt when absent or blank, an error when it is not one.
std::optional<std::int64_t> query_integer(http::Request const& request, std::string const& name, std::int64_t min,
    std::int64_t max, std::string const& message, http::ValidationErrors& errors);

// An optional year or month filter from the query, with the messages every period field uses.
std::optional<std::int64_t> query_year(
    http::Request const& request, http::ValidationErrors& errors, std::string const& name = "year");
std::optional<std::int64_t> query_month(
    http::Request const& request, http::ValidationErrors& errors, std::string const& name = "month");

// The period of "year" and "month" from the query, both required; 422 otherwise.
std::pair<int, int> query_period(
    http::Request const& request, std::string const& year_key = "year", std::string const& month_key = "month");

}
