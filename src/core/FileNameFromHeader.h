#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace Treplinor {

inline constexpr std::string_view DEFAULT_FILE_NAME = "document.pdf";

// Longest name the usual Linux and Windows file systems take, in bytes.
inline constexpr std::size_t MAX_FILE_NAME_BYTES = 255;

// The UI sends the name percent-encoded in "x-filename". Whatever arrives,
// the result is one bare, non-empty file name that stays inside the folder
// it is joined to.
std::string fileNameFromHeader(std::optional<std::string_view> header);

// Replaces every character that could name another folder, a root or a drive
// ("/", "\", ":") and every control character by "_".
std::string sanitizeFileName(std::string_view name);

}
