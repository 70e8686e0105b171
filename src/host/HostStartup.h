#pragma once

#include "shell/Shell.h"

#include <string>

namespace Treplinor {

// Where links and second launches go once the window exists.
struct LinkHandlers {
    Shell::DeepLinkHandler deep_links;
    Shell::SecondInstanceHandler second_instance;
};

// Starts the native services in their fixed order, then runs the start-up
// hook. False when the application could not be built.
bool start_host(Shell& shell, std::string const& entry_url, LinkHandlers handlers);

}
