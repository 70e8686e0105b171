/*
 * Decides whether a file may be opened by its name alone, comparing the ASCII-lower-cased text
 * after the last dot with the fixed allow list.
 */
#include "core/OpenExtensions.h"

#include <algorithm>

namespace Treplinor {

std::string file_extension(std::string_view name)
{
    auto dot = name.rfind('.');
    if (dot == std::string_view::npos || dot == 0)
        return {};
    std::string extension(name.substr(dot + 1));
    for (auto& c : extension) {
        if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c - 'A' + 'a');
    }
    return extension;
}

bool is_open_allowed(std::string_view name)
{
    // "Report.PDF" gives "pdf" and passes; "data.tar.gz" gives "gz" and fails.
    auto extension = file_extension(name);
    return std::ranges::find(OPEN_ALLOWED_EXTENSIONS, extension) != OPEN_ALLOWED_EXTENSIONS.end();
}

}
