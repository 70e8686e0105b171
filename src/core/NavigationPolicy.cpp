/*
 * Sorts URLs for the main web view. App-origin and local addresses load in place, and https loads
 * only while the payment embed flag is set. Everything else, including every new-window request,
 * goes through the same scheme check and is either handed to the system opener or dropped.
 */
#include "core/NavigationPolicy.h"

#include "core/AppOrigin.h"
#include "core/Url.h"

#include <array>

namespace Treplinor {

namespace {

constexpr std::array EXTERNAL_SCHEMES { std::string_view { "http" }, std::string_view { "https" },
    std::string_view { "mailto" }, std::string_view { "tel" } };

NavigationVerdict hand_to_opener(std::string_view url)
{
    return may_open_externally(url) ? NavigationVerdict::OpenExternally : NavigationVerdict::Cancel;
}

}

bool may_open_externally(std::string_view url)
{
    auto parsed = parse_url(url);
    if (!parsed)
        return false;
    for (auto scheme : EXTERNAL_SCHEMES) {
        if (parsed->scheme == scheme)
            return scheme == "mailto" || scheme == "tel" || !parsed->host.empty();
    }
    return false;
}

NavigationVerdict allowNavigation(std::string_view url, PaymentEmbedFlag const& paymentEmbedActive)
{
    auto parsed = parse_url(url);
    if (!parsed)
        return NavigationVerdict::Cancel;
    if (parsed->scheme == APP_SCHEME || parsed->scheme == "asset")
        return NavigationVerdict::Allow;
    if (parsed->has_authority
        && (parsed->host == APP_HOST || parsed->host == "localhost" || parsed->host == "127.0.0.1"))
        return NavigationVerdict::Allow;
    if (parsed->scheme == "https" && paymentEmbedActive.is_active())
        return NavigationVerdict::Allow;
    return hand_to_opener(url);
}

NavigationVerdict newWindowRule(std::string_view url) { return hand_to_opener(url); }

}
