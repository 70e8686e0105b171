#include "validation/TextHygiene.h"

#include <cstdint>

namespace treplinor::validation {

namespace {

// The code point starting at `at` and its length in bytes; malformed UTF-8 reads as one byte so that it is
// never mistaken for an invisible character.
std::pair<char32_t, std::size_t> code_point_at(std::string_view text, std::size_t at)
{
    auto const lead = static_cast<unsigned char>(text[at]);
    std::size_t const length = lead < 0x80 ? 1
        : (lead >> 5) == 0x6               ? 2
        : (lead >> 4) == 0xE               ? 3
        : (lead >> 3) == 0x1E              ? 4
                                           : 0;
    if (length <= 1 || at + length > text.size())
        return { lead, 1 };
    char32_t point = lead & (0xFF >> (length + 1));
    for (std::size_t i = 1; i < length; ++i) {
        auto const next = static_cast<unsigned char>(text[at + i]);
        if ((next & 0xC0) != 0x80)
            return { lead, 1 };
        point = (point << 6) | (next & 0x3F);
    }
    return { point, length };
}

bool is_invisible(char32_t point)
{
    switch (point) {
    case U' ':
    case U'\t':
    case U'\n':
    case U'\r':
    case 0x00A0: // no-break space
    case 0x00AD: // soft hyphen
    case 0x034F: // combining grapheme joiner
    case 0x115F: // Hangul fillers
    case 0x1160:
    case 0x180E: // Mongolian vowel separator
    case 0x202F: // narrow no-break space
    case 0x205F: // medium mathematical space
    case 0x3000: // ideographic space
    case 0x3164:
    case 0xFEFF: // byte-order mark, zero-width no-break space
    case 0xFFA0:
        return true;
    default:
        // En quad … hair space, zero-width space and joiners, direction marks; word joiner … invisible operators.
        return (point >= 0x2000 && point <= 0x200F) || (point >= 0x2060 && point <= 0x2064)
            || (point >= 0x202A && point <= 0x202E);
    }
}

}

bool has_control_character(std::string_view text, bool multi_line)
{
    for (std::size_t i = 0; i < text.size(); ++i) {
        auto const byte = static_cast<unsigned char>(text[i]);
        if (byte == '\t' || byte == '\n' || byte == '\r') {
            if (!multi_line)
                return true;
        } else if (byte < 0x20 || byte == 0x7F) {
            return true;
        } else if (byte == 0xC2 && i + 1 < text.size()) {
            auto const next = static_cast<unsigned char>(text[i + 1]);
            if (next >= 0x80 && next <= 0x9F)
                return true;
        }
    }
    return false;
}

bool is_visibly_blank(std::string_view text)
{
    for (std::size_t at = 0; at < text.size();) {
        auto const [point, length] = code_point_at(text, at);
        if (!is_invisible(point))
            return false;
        at += length;
    }
    return true;
}

}
