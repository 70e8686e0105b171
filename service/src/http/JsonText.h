#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace treplinor::http {

// Writers for hot list answers, which skip building a JSON tree row by row.
// Strings must be valid UTF-8 (everything stored came through the JSON parser).
void append_json_string(std::string& out, std::string_view text);
void append_json_integer(std::string& out, std::int64_t value);

}
