#pragma once

#include "bridge/EventHub.h"
#include "shell/MainWindowFront.h"

#include <string>
#include <string_view>
#include <vector>

namespace Treplinor {

inline constexpr std::string_view AUTH_HAND_OFF_EVENT = "treplinor://auth";

// Hands sign-in tokens arriving in links to the UI and brings the window
// forward for them. Main thread only.
class SignInHandOff {
public:
    SignInHandOff(EventHub& events, MainWindowFront& window)
        : m_events(events)
        , m_window(window)
    { }

    // Every "token" of a "treplinor" link reaches the UI as one event.
    void handleDeepLinks(std::vector<std::string> const& urls);
    // A second copy of the program was started with these arguments.
    void onSecondInstance(std::vector<std::string> const& arguments, std::string const& working_directory);

private:
    EventHub& m_events;
    MainWindowFront& m_window;
};

}
