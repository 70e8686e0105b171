#pragma once

#include <array>
#include <string>
#include <string_view>

namespace Treplinor {

// File types `open_bytes` hands to the default application; anything else
// (archives, programs, scripts) could run code when opened.
inline constexpr std::array<std::string_view, 5> OPEN_ALLOWED_EXTENSIONS { "pdf", "csv", "xml", "xlsx", "txt" };

// After the last ".", lower-cased in ASCII; empty without a dot or for a
// name that is only a leading dot (".profile").
std::string file_extension(std::string_view name);

bool is_open_allowed(std::string_view name);

}
