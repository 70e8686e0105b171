/*
 * Decides whether an update URL may be fetched, and over which transport. libcurl's URL API parses
 * the address, and its scheme, host and user parts are then inspected. HTTPS is accepted for any
 * host, and plain HTTP only for three loopback spellings. Unparseable addresses, missing hosts,
 * user names and other schemes are refused with a reason.
 */
#include "updates/UpdateUrlPolicy.h"

#include <curl/curl.h>

#include <algorithm>
#include <cctype>
#include <memory>
#include <optional>

namespace Treplinor {

namespace {

// Deleters let unique_ptr release libcurl's handle and strings on every early return.
struct UrlDeleter {
    void operator()(CURLU* url) const { curl_url_cleanup(url); }
};
struct TextDeleter {
    void operator()(char* text) const { curl_free(text); }
};

std::string lower(std::string text)
{
    // The cast to unsigned char keeps negative char values away from tolower, where they are
    // undefined.
    std::ranges::transform(text, text.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return text;
}

std::optional<std::string> url_part(CURLU* url, CURLUPart part)
{
    char* value = nullptr;
    // An absent part makes libcurl return an error code, so nullopt means the part is missing or
    // unreadable.
    if (curl_url_get(url, part, &value, 0) != CURLUE_OK)
        return std::nullopt;
    std::unique_ptr<char, TextDeleter> owned(value);
    return std::string(value);
}

bool is_loopback_host(std::string const& host) { return host == "127.0.0.1" || host == "localhost" || host == "[::1]"; }

}

// libcurl's own parser decides, so that the address checked is the address
// fetched.
std::variant<UpdateTransport, UrlRefusal> update_transport(std::string_view text)
{
    std::unique_ptr<CURLU, UrlDeleter> url(curl_url());
    std::string const address(text);
    if (!url || curl_url_set(url.get(), CURLUPART_URL, address.c_str(), 0) != CURLUE_OK)
        return UrlRefusal { "the update address is not a valid URL: " + address };
    auto scheme = url_part(url.get(), CURLUPART_SCHEME);
    auto host = url_part(url.get(), CURLUPART_HOST);
    if (!scheme || !host || host->empty())
        return UrlRefusal { "the update address has no host: " + address };
    if (url_part(url.get(), CURLUPART_USER))
        return UrlRefusal { "the update address may not carry a user name: " + address };
    if (lower(*scheme) == "https")
        return UpdateTransport::Https;
    if (lower(*scheme) == "http" && is_loopback_host(lower(*host)))
        return UpdateTransport::LoopbackHttp;
    return UrlRefusal { "updates are downloaded over https only, not from " + address };
}

}
