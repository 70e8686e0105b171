#pragma once

#include "bridge/CommandCall.h"

#include <filesystem>
#include <optional>
#include <string>

namespace Treplinor {

// Creates or truncates the file and writes all bytes; the system's error
// text on failure.
std::optional<std::string> write_file(std::filesystem::path const& path, Bytes const& bytes);

// Writes beside the target and renames over it, so two writers of one name
// leave one whole file (the later one), never a mix of both.
std::optional<std::string> replace_file(std::filesystem::path const& path, Bytes const& bytes);

// Creates the folder (0700) with its parents. A folder of another user's, or a
// link, of the same name is refused and never followed, so nobody can swap a
// file between our write and the viewer opening it.
std::optional<std::string> ensure_private_folder(std::filesystem::path const& folder);

}
