/*
 * Picks deep links and sign-in tokens out of command-line arguments. parse_url decides what counts
 * as a URL and what its scheme is, and form_decode decodes query components.
 */
#include "core/DeepLinks.h"

#include "core/PercentDecode.h"
#include "core/Url.h"

#include <algorithm>

namespace Treplinor {

std::string form_decode(std::string_view text)
{
    std::string spaced(text);
    // Plus signs become spaces before percent decoding, so an encoded "%2B" still yields a literal
    // plus.
    std::ranges::replace(spaced, '+', ' ');
    return percent_decode(spaced);
}

std::vector<std::string> sign_in_tokens(std::vector<std::string> const& urls, std::string_view scheme)
{
    std::vector<std::string> tokens;
    for (auto const& text : urls) {
        auto url = parse_url(text);
        if (!url || url->scheme != scheme || !url->query)
            continue;
        std::string_view query = *url->query;
        while (true) {
            auto amp = query.find('&');
            // With no '&' left, amp is npos and substr takes the rest of the query as the last
            // pair.
            auto pair = query.substr(0, amp);
            auto eq = pair.find('=');
            auto name = pair.substr(0, eq);
            // A pair without '=' has an empty value, so a bare "token" adds an empty token.
            auto value = eq == std::string_view::npos ? std::string_view {} : pair.substr(eq + 1);
            // Names are decoded before they are compared, so a percent-encoded name also matches.
            if (form_decode(name) == "token")
                tokens.push_back(form_decode(value));
            if (amp == std::string_view::npos)
                break;
            query.remove_prefix(amp + 1);
        }
    }
    return tokens;
}

std::vector<std::string> links_of_scheme(std::vector<std::string> const& arguments, std::string_view scheme)
{
    std::vector<std::string> links;
    for (auto const& argument : arguments) {
        auto url = parse_url(argument);
        if (url && url->scheme == scheme)
            links.push_back(argument);
    }
    return links;
}

std::vector<std::string> absolute_urls(std::vector<std::string> const& arguments)
{
    std::vector<std::string> urls;
    std::ranges::copy_if(
        arguments, std::back_inserter(urls), [](auto const& argument) { return parse_url(argument).has_value(); });
    return urls;
}

}
