/*
 * Picks the MIME type for a UI asset. It first looks up the lower-cased file extension in a fixed
 * table, then checks the bytes for a PNG or TrueType signature, and otherwise returns
 * application/octet-stream.
 */
#include "core/ContentType.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <string>
#include <utility>

namespace Treplinor {

namespace {

// Module scripts are refused by the web view unless they are text/javascript.
constexpr std::array<std::pair<std::string_view, std::string_view>, 19> TYPES_BY_EXTENSION { {
    { "html", "text/html" },
    { "js", "text/javascript" },
    { "mjs", "text/javascript" },
    { "css", "text/css" },
    { "svg", "image/svg+xml" },
    { "png", "image/png" },
    { "ttf", "font/ttf" },
    { "otf", "font/otf" },
    { "woff", "font/woff" },
    { "woff2", "font/woff2" },
    { "json", "application/json" },
    { "map", "application/json" },
    { "webmanifest", "application/manifest+json" },
    { "ico", "image/x-icon" },
    { "jpg", "image/jpeg" },
    { "jpeg", "image/jpeg" },
    { "webp", "image/webp" },
    { "txt", "text/plain" },
    { "wasm", "application/wasm" },
} };

constexpr std::array<unsigned char, 8> PNG_SIGNATURE { 0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n' };
constexpr std::array<unsigned char, 4> TRUETYPE_SIGNATURE { 0x00, 0x01, 0x00, 0x00 };

std::string extension_of(std::string_view key)
{
    // With no slash, rfind gives npos, and npos + 1 wraps to 0, so the whole key is taken as the
    // name.
    auto name = key.substr(key.rfind('/') + 1);
    auto dot = name.rfind('.');
    // A name with no dot, or only a leading dot as in ".hidden", has no extension; "a/Logo.PNG"
    // gives "png".
    if (dot == std::string_view::npos || dot == 0)
        return {};
    std::string extension(name.substr(dot + 1));
    std::ranges::transform(
        extension, extension.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return extension;
}

bool starts_with(std::span<unsigned char const> bytes, std::span<unsigned char const> signature)
{
    // Bytes shorter than the signature never match, so an empty asset falls through to
    // octet-stream.
    return bytes.size() >= signature.size() && std::ranges::equal(bytes.first(signature.size()), signature);
}

}

std::string_view content_type_for(std::string_view key, std::span<unsigned char const> bytes)
{
    auto extension = extension_of(key);
    for (auto const& [known, type] : TYPES_BY_EXTENSION) {
        if (extension == known)
            return type;
    }
    // Reached only when the extension is empty or not in the table.
    if (starts_with(bytes, PNG_SIGNATURE))
        return "image/png";
    if (starts_with(bytes, TRUETYPE_SIGNATURE))
        return "font/ttf";
    return "application/octet-stream";
}

}
