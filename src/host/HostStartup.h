#pragma once

#include "shell/Shell.h"

#include <string>

namespace Treplinor {

// Starts the native services in their fixed order, then runs the start-up
// hook. False when the application could not be built.
bool start_host(Shell& shell, std::string const& entry_url);

}
