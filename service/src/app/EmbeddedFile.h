#pragma once

#include <span>
#include <string_view>

namespace treplinor {

// A file compiled into the executable (see cmake/EmbedTextFiles.cmake), named by its path under its folder.
struct EmbeddedFile {
    std::string_view name;
    std::string_view text;
};

}
