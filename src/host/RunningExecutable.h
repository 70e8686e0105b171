#pragma once

#include <string>

namespace Treplinor {

// The installed program's path as it was at start: an update renames a new
// file over it, and a restart must start that file, not the old one this
// process still runs from.
std::string const& running_executable_path();

}
