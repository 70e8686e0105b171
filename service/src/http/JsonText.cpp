/*
 * Appends JSON fragments directly to an existing string: a quoted and escaped string, or a decimal
 * integer.
 */
#include "http/JsonText.h"

#include <charconv>

namespace treplinor::http {

void append_json_string(std::string& out, std::string_view text)
{
    static char const* const HEX = "0123456789abcdef";
    out.push_back('"');
    for (char c : text) {
        auto const byte = static_cast<unsigned char>(c);
        switch (c) {
        case '"':
            out += "\\\"";
            break;
        case '\\':
            out += "\\\\";
            break;
        case '\n':
            out += "\\n";
            break;
        case '\r':
            out += "\\r";
            break;
        case '\t':
            out += "\\t";
            break;
        case '\b':
            out += "\\b";
            break;
        case '\f':
            out += "\\f";
            break;
        default:
            if (byte < 0x20) {
                out += "\\u00";
                out.push_back(HEX[byte >> 4]);
                out.push_back(HEX[byte & 15]);
            } else {
                out.push_back(c);
            }
        }
    }
    out.push_back('"');
}

void append_json_integer(std::string& out, std::int64_t value)
{
    // The longest int64 is 20 characters with its sign, so 24 always leaves to_chars enough room.
    char buffer[24];
    auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, value);
    out.append(buffer, end);
}

}
