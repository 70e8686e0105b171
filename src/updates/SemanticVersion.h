#pragma once

#include <compare>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace Treplinor {

// MAJOR.MINOR.PATCH with an optional pre-release ("-beta.2") and build
// ("+abc", ignored when comparing); a leading "v" is allowed, as release tags
// are often written.
struct SemanticVersion {
    std::uint64_t major { 0 };
    std::uint64_t minor { 0 };
    std::uint64_t patch { 0 };
    std::vector<std::string> prerelease;

    static std::optional<SemanticVersion> parse(std::string_view text);
    std::string to_string() const;

    // A pre-release comes before its release; identifiers compare as numbers
    // when both are numeric, numbers before words.
    std::strong_ordering operator<=>(SemanticVersion const& other) const;
    bool operator==(SemanticVersion const& other) const { return std::is_eq(*this <=> other); }
};

}
