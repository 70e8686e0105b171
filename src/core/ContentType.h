#pragma once

#include <span>
#include <string_view>

namespace Treplinor {

// By the key's extension; PNG images and TrueType fonts are also recognised
// from their leading bytes when the extension says nothing.
std::string_view content_type_for(std::string_view key, std::span<unsigned char const> bytes);

}
