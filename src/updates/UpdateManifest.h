#pragma once

#include "updates/SemanticVersion.h"

#include <nlohmann/json.hpp>

#include <optional>
#include <string>
#include <string_view>
#include <variant>

namespace Treplinor {

// A newer version offered by the update server, with where to get this
// platform's package and its signature.
struct UpdateRelease {
    std::string version;
    std::optional<std::string> notes;
    std::optional<std::string> pub_date;
    std::string url;
    std::string signature;
    // The server's whole answer: the UI reads fields of its own ("required").
    nlohmann::json raw;
};

struct ManifestError {
    std::string text;
};

// The server's answer: `version`, `notes`, `pub_date`, and `url` with
// `signature` either at the top or under `platforms["<target>-<arch>"]`.
// No release when the version is not newer than `current`.
std::variant<std::optional<UpdateRelease>, ManifestError> read_update_manifest(
    std::string_view body, std::string_view platform_key, SemanticVersion const& current);

}
