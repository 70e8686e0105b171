#pragma once

#include "core/PaymentEmbed.h"
#include "shell/UrlOpener.h"

#include <string_view>

namespace Treplinor {

// Applies the navigation policy's verdicts: what is not allowed in the window
// goes to the URL opener, whose errors are ignored (the navigation stays cancelled).
class NavigationController {
public:
    NavigationController(PaymentEmbedFlag const& payment_embed_active, UrlOpener& opener)
        : m_payment_embed_active(payment_embed_active)
        , m_opener(opener)
    { }

    // True: let the web view load it.
    bool allowNavigation(std::string_view url);
    // Never creates a window.
    void refuse_new_window(std::string_view url);

private:
    PaymentEmbedFlag const& m_payment_embed_active;
    UrlOpener& m_opener;
};

}
