#pragma once

#include "core/PaymentEmbed.h"

#include <string>
#include <string_view>

namespace Treplinor {

enum class NavigationVerdict {
    Allow,
    // Cancel here and hand the URL to the system browser (or mail handler).
    OpenExternally,
    // Cancel without handing it anywhere.
    Cancel,
};

// `allowNavigation`: decides every navigation of the main web view,
// frames included.
NavigationVerdict allowNavigation(std::string_view url, PaymentEmbedFlag const& paymentEmbedActive);

// A page's request for a new window never creates one.
NavigationVerdict newWindowRule(std::string_view url);

// Only web and mail links go to the system opener: a page must not be able to
// launch local files or arbitrary protocol handlers through the window.
bool may_open_externally(std::string_view url);

}
