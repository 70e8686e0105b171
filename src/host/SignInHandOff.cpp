/*
 * Turns sign-in tokens found in deep links into UI events, and sends a second launch's arguments
 * down the same path.
 */
#include "host/SignInHandOff.h"

#include "core/DeepLinks.h"
#include "core/StartupPlan.h"

namespace Treplinor {

void SignInHandOff::handleDeepLinks(std::vector<std::string> const& urls)
{
    for (auto const& token : sign_in_tokens(urls, DEEP_LINK_SCHEME)) {
        // Once the window is gone, this token and all later ones are dropped.
        if (!m_window.exists())
            return;
        m_events.emit(std::string(AUTH_HAND_OFF_EVENT), token);
        m_window.bring_to_front();
    }
}

void SignInHandOff::onSecondInstance(std::vector<std::string> const& arguments, std::string const&)
{
    if (m_window.exists())
        m_window.bring_to_front();
    // The window is raised even when the arguments hold no token.
    handleDeepLinks(absolute_urls(arguments));
}

}
