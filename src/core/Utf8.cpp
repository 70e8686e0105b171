/*
 * Checks UTF-8 strictly and finds the longest prefix, within a byte budget, that does not split a
 * sequence. Both functions walk the text with one per-sequence validator.
 */
#include "core/Utf8.h"

namespace Treplinor {

namespace {

bool is_continuation(unsigned char byte) { return (byte & 0xC0) == 0x80; }

// Length of the sequence starting at `i`, or 0 when it is not well-formed
// (overlong forms, surrogates and values above U+10FFFF included).
std::size_t sequence_length(std::string_view text, std::size_t i)
{
    auto byte = [&](std::size_t at) { return static_cast<unsigned char>(text[at]); };
    unsigned char lead = byte(i);
    // Lead bytes 0xC0, 0xC1 and 0xF5 to 0xFF, as well as stray continuation bytes, give 0 at once.
    std::size_t length = lead < 0x80   ? 1
        : lead >= 0xC2 && lead <= 0xDF ? 2
        : lead >= 0xE0 && lead <= 0xEF ? 3
        : lead >= 0xF0 && lead <= 0xF4 ? 4
                                       : 0;
    if (length == 0 || i + length > text.size())
        return 0;
    for (std::size_t k = 1; k < length; ++k) {
        if (!is_continuation(byte(i + k)))
            return 0;
    }
    // These second-byte bounds rule out overlong three- and four-byte forms, surrogates after
    // 0xED, and code points past U+10FFFF after 0xF4.
    if ((lead == 0xE0 && byte(i + 1) < 0xA0) || (lead == 0xED && byte(i + 1) > 0x9F)
        || (lead == 0xF0 && byte(i + 1) < 0x90) || (lead == 0xF4 && byte(i + 1) > 0x8F))
        return 0;
    return length;
}

}

bool is_valid_utf8(std::string_view text)
{
    for (std::size_t i = 0; i < text.size();) {
        auto length = sequence_length(text, i);
        if (length == 0)
            return false;
        i += length;
    }
    return true;
}

std::size_t utf8_prefix_length(std::string_view text, std::size_t max_bytes)
{
    std::size_t end = 0;
    while (end < text.size()) {
        auto length = sequence_length(text, end);
        // An invalid byte counts as one byte, so the prefix may contain it. For example, "aé"
        // (three bytes) with a budget of 2 gives 1.
        if (length == 0)
            length = 1;
        if (end + length > max_bytes)
            break;
        end += length;
    }
    return end;
}

}
