#pragma once

#include "core/HostConfiguration.h"

#include <filesystem>
#include <string>

namespace Treplinor {

// Where `open_bytes` writes: the user's runtime folder when the session has a
// private one, else the user's cache folder. Never the shared temporary
// folder, where another user could take the name first or read the files.
std::filesystem::path opened_files_base(EnvironmentLookup const& environment, std::string const& cache_directory);

}
