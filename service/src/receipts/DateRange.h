#pragma once

#include "db/Connection.h"
#include "http/Http.h"

#include <optional>
#include <string>
#include <vector>

namespace treplinor::receipts {

// The optional "from" and "to" days of a list or summary query; 422 when one is not a calendar date.
struct DateRange {
    std::optional<std::string> from;
    std::optional<std::string> to;
};
DateRange query_date_range(http::Request const& request);

// Adds "AND <column> >= ?" / "<= ?" for the bounds that are set.
void restrict_to_range(
    DateRange const& range, std::string const& column, std::string& where, std::vector<db::Value>& params);

}
