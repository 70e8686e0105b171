/*
 * Parses a URL just far enough for scheme and host checks. It rejects text containing spaces or
 * control bytes, takes the scheme up to the first colon, cuts the fragment and then the query off
 * the end, and splits an authority after "//" into host and port. Scheme and host are lower-cased;
 * path, query and fragment are kept as written.
 */
#include "core/Url.h"

#include <algorithm>
#include <cctype>

namespace Treplinor {

namespace {

std::string to_ascii_lower(std::string_view text)
{
    std::string lowered(text);
    std::ranges::transform(
        lowered, lowered.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return lowered;
}

bool is_valid_scheme(std::string_view scheme)
{
    if (scheme.empty() || !std::isalpha(static_cast<unsigned char>(scheme.front())))
        return false;
    return std::ranges::all_of(
        scheme, [](unsigned char c) { return std::isalnum(c) || c == '+' || c == '-' || c == '.'; });
}

bool has_forbidden_characters(std::string_view text)
{
    // Every byte up to and including space, plus DEL, is refused, so a URL containing a space, tab
    // or newline fails outright; bytes above 0x7f pass.
    return std::ranges::any_of(text, [](unsigned char c) { return c <= 0x20 || c == 0x7f; });
}

// Splits "host:port" (or "[v6]:port") after any "user:password@" is removed.
bool parse_authority(std::string_view authority, Url& url)
{
    if (auto at = authority.rfind('@'); at != std::string_view::npos)
        authority.remove_prefix(at + 1);

    std::string_view host_part = authority;
    std::string_view port_part;
    bool has_port = false;
    if (authority.starts_with('[')) {
        auto close = authority.find(']');
        if (close == std::string_view::npos)
            return false;
        host_part = authority.substr(0, close + 1);
        auto rest = authority.substr(close + 1);
        if (!rest.empty()) {
            if (rest.front() != ':')
                return false;
            port_part = rest.substr(1);
            has_port = true;
        }
    } else if (auto colon = authority.rfind(':'); colon != std::string_view::npos) {
        host_part = authority.substr(0, colon);
        port_part = authority.substr(colon + 1);
        has_port = true;
    }
    if (has_port) {
        if (!std::ranges::all_of(port_part, [](unsigned char c) { return std::isdigit(c); }))
            return false;
        if (!port_part.empty())
            url.port = std::string(port_part);
    }
    url.host = to_ascii_lower(host_part);
    return true;
}

}

std::optional<Url> parse_url(std::string_view text)
{
    if (has_forbidden_characters(text))
        return std::nullopt;
    auto colon = text.find(':');
    if (colon == std::string_view::npos || !is_valid_scheme(text.substr(0, colon)))
        return std::nullopt;

    Url url;
    url.scheme = to_ascii_lower(text.substr(0, colon));
    std::string_view rest = text.substr(colon + 1);

    // The fragment is cut before the query, so a "?" inside a fragment stays there: "a:b#c?d" has
    // fragment "c?d" and no query.
    if (auto hash = rest.find('#'); hash != std::string_view::npos) {
        url.fragment = std::string(rest.substr(hash + 1));
        rest = rest.substr(0, hash);
    }
    if (auto question = rest.find('?'); question != std::string_view::npos) {
        url.query = std::string(rest.substr(question + 1));
        rest = rest.substr(0, question);
    }
    if (rest.starts_with("//")) {
        rest.remove_prefix(2);
        auto path_start = rest.find_first_of("/\\");
        auto authority = rest.substr(0, path_start);
        if (!parse_authority(authority, url))
            return std::nullopt;
        url.has_authority = true;
        rest = path_start == std::string_view::npos ? std::string_view {} : rest.substr(path_start);
    }
    url.path = std::string(rest);
    return url;
}

}
