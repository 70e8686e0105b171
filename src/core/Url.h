#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace Treplinor {

// Just enough of a URL for the navigation policy and the app origin:
// scheme and host lower-cased, the rest kept as written.
struct Url {
    std::string scheme;
    std::string host;
    std::optional<std::string> port;
    std::string path;
    std::optional<std::string> query;
    std::optional<std::string> fragment;
    bool has_authority { false };
};

std::optional<Url> parse_url(std::string_view text);

}
