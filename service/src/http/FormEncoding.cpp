/*
 * Text transforms for the non-JSON answers: HTML escaping, percent-encoding, percent-decoding and
 * url-encoded form parsing. form_fields splits the body on '&' and then on the first '=', and
 * passes both halves through percent_decode with '+' read as a space.
 */
#include "http/FormEncoding.h"

#include <cctype>

namespace treplinor::http {

std::string escape_html(std::string_view text)
{
    std::string out;
    for (char c : text) {
        switch (c) {
        case '&':
            out += "&amp;";
            break;
        case '<':
            out += "&lt;";
            break;
        case '>':
            out += "&gt;";
            break;
        case '"':
            out += "&quot;";
            break;
        case '\'':
            // The single quote becomes a numeric reference, so attribute values quoted with either
            // mark stay closed.
            out += "&#39;";
            break;
        default:
            out += c;
        }
    }
    return out;
}

std::string percent_encode(std::string_view text)
{
    static char const* const HEX = "0123456789ABCDEF";
    std::string out;
    for (unsigned char c : text) {
        // Bytes are taken as unsigned so isalnum gets a valid argument and bytes above 127 are
        // always encoded; a space becomes %20 and the UTF-8 bytes C3 A9 become %C3%A9.
        if (std::isalnum(c) || c == '-' || c == '_' || c == '.' || c == '~') {
            out.push_back(static_cast<char>(c));
        } else {
            out.push_back('%');
            out.push_back(HEX[c >> 4]);
            out.push_back(HEX[c & 15]);
        }
    }
    return out;
}

namespace {

int hex_digit(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    // Lower-casing lets both 'A'..'F' and 'a'..'f' map to 10..15; any other character gives -1.
    c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return c >= 'a' && c <= 'f' ? c - 'a' + 10 : -1;
}

}

std::string percent_decode(std::string_view text, bool plus_is_space)
{
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (plus_is_space && text[i] == '+') {
            out += ' ';
        } else if (text[i] == '%' && i + 2 < text.size() && hex_digit(text[i + 1]) >= 0
            && hex_digit(text[i + 2]) >= 0) {
            // Example: "%2F" gives 2*16+15 = 47, the '/' character, and i then skips both hex
            // digits. A trailing "%4" or a "%zz" goes to the else branch and is copied unchanged.
            out += static_cast<char>(hex_digit(text[i + 1]) * 16 + hex_digit(text[i + 2]));
            i += 2;
        } else {
            out += text[i];
        }
    }
    return out;
}

std::map<std::string, std::string> form_fields(std::string_view body)
{
    std::map<std::string, std::string> fields;
    while (!body.empty()) {
        auto amp = body.find('&');
        auto pair = body.substr(0, amp);
        auto eq = pair.find('=');
        auto name = percent_decode(pair.substr(0, eq), true);
        // A pair with an empty name, as in "&&" or "=x", is dropped, and emplace leaves an
        // existing name's first value in place.
        if (!name.empty())
            fields.emplace(std::move(name),
                eq == std::string_view::npos ? std::string() : percent_decode(pair.substr(eq + 1), true));
        // With no '&' left, the pair just handled was the last one, and the empty view ends the
        // loop.
        body = amp == std::string_view::npos ? std::string_view() : body.substr(amp + 1);
    }
    return fields;
}

}
