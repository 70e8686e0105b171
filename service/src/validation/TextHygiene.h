#pragma once

#include <string_view>

namespace treplinor::validation {

// NUL, the other C0 and C1 controls and DEL; a multi-line field keeps tab and line breaks.
bool has_control_character(std::string_view text, bool multi_line);

// Made only of spaces and characters that show nothing (no-break and zero-width spaces, joiners, BOM …): a
// name like that looks empty on every screen, so it is no name at all.
bool is_visibly_blank(std::string_view text);

}
