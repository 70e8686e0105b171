/*
 * Asks the navigation policy for a verdict and hands URLs meant for outside to the opener.
 */
#include "shell/NavigationController.h"

#include "core/NavigationPolicy.h"

#include <string>

namespace Treplinor {

bool NavigationController::allowNavigation(std::string_view url)
{
    auto verdict = Treplinor::allowNavigation(url, m_payment_embed_active);
    // OpenExternally also returns false, so the web view stays put while the opener takes the URL;
    // no completion is passed.
    if (verdict == NavigationVerdict::OpenExternally)
        m_opener.open_url(std::string(url));
    return verdict == NavigationVerdict::Allow;
}

void NavigationController::refuse_new_window(std::string_view url)
{
    // Any other verdict drops the URL without a word.
    if (newWindowRule(url) == NavigationVerdict::OpenExternally)
        m_opener.open_url(std::string(url));
}

}
