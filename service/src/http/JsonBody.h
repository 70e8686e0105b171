#pragma once

#include "http/Http.h"

#include <optional>
#include <string>

namespace treplinor::http {

// The request body as a JSON object; an empty body counts as {}. Anything else is a 400.
Json json_object_body(Request const& request);

// Field readers that answer 422 for the field when the type is wrong.
std::optional<std::string> optional_string(Json const& body, std::string const& field);

// Parses a whole-number id from a path or header; nullopt when it is not one.
std::optional<std::int64_t> parse_id(std::string const& text);

}
