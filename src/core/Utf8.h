#pragma once

#include <cstddef>
#include <string_view>

namespace Treplinor {

bool is_valid_utf8(std::string_view text);

// The longest prefix of valid UTF-8 `text` of at most `max_bytes` bytes that
// does not split a character.
std::size_t utf8_prefix_length(std::string_view text, std::size_t max_bytes);

}
