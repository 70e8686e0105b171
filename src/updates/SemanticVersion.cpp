/*
 * Parses, prints and orders MAJOR.MINOR.PATCH versions with optional pre-release and build parts.
 * parse strips an optional "v", then checks and drops the build part after "+", then splits the
 * pre-release after the first "-", and finally reads exactly three numbers. Ordering compares the
 * three numbers, then treats a missing pre-release as later, then compares identifiers one by one.
 */
#include "updates/SemanticVersion.h"

#include <algorithm>
#include <charconv>
#include <tuple>

namespace Treplinor {

namespace {

bool is_numeric(std::string_view text)
{
    return !text.empty() && std::ranges::all_of(text, [](char c) { return c >= '0' && c <= '9'; });
}

std::optional<std::uint64_t> parse_number(std::string_view text)
{
    // "", "01" and digits too large for 64 bits give nullopt; "0" alone is accepted.
    if (!is_numeric(text) || (text.size() > 1 && text.front() == '0'))
        return std::nullopt;
    std::uint64_t value = 0;
    auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc() || end != text.data() + text.size())
        return std::nullopt;
    return value;
}

std::vector<std::string_view> split(std::string_view text, char separator)
{
    std::vector<std::string_view> parts;
    // Empty parts are kept, so "1..2" gives "1", "" and "2", and callers reject the empty one.
    while (true) {
        auto at = text.find(separator);
        parts.push_back(text.substr(0, at));
        if (at == std::string_view::npos)
            return parts;
        text.remove_prefix(at + 1);
    }
}

bool is_identifier(std::string_view text)
{
    return !text.empty() && std::ranges::all_of(text, [](char c) {
        return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '-';
    });
}

std::strong_ordering compare_identifiers(std::string const& left, std::string const& right)
{
    bool const left_numeric = is_numeric(left);
    bool const right_numeric = is_numeric(right);
    if (left_numeric && right_numeric) {
        // Leading zeros are refused at parse time and parse_number caps the size, so a longer
        // digit string is the larger number: "9" comes before "10".
        if (left.size() != right.size())
            return left.size() <=> right.size();
        return left <=> right;
    }
    if (left_numeric != right_numeric)
        return left_numeric ? std::strong_ordering::less : std::strong_ordering::greater;
    return left <=> right;
}

}

std::optional<SemanticVersion> SemanticVersion::parse(std::string_view text)
{
    if (text.starts_with('v') || text.starts_with('V'))
        text.remove_prefix(1);
    // The build part is removed first, so a "-" inside it, as in "1.0.0+build-7", is not taken for
    // a pre-release.
    if (auto plus = text.find('+'); plus != std::string_view::npos) {
        for (auto part : split(text.substr(plus + 1), '.'))
            if (!is_identifier(part))
                return std::nullopt;
        text = text.substr(0, plus);
    }
    SemanticVersion version;
    if (auto dash = text.find('-'); dash != std::string_view::npos) {
        for (auto part : split(text.substr(dash + 1), '.')) {
            // Numeric pre-release identifiers follow the number rules, so "rc.01" is refused.
            if (!is_identifier(part) || (is_numeric(part) && !parse_number(part)))
                return std::nullopt;
            version.prerelease.emplace_back(part);
        }
        text = text.substr(0, dash);
    }
    // "v1.2.3-beta.2+abc" reaches here as "1.2.3" with prerelease "beta", "2".
    auto numbers = split(text, '.');
    if (numbers.size() != 3)
        return std::nullopt;
    auto major = parse_number(numbers[0]);
    auto minor = parse_number(numbers[1]);
    auto patch = parse_number(numbers[2]);
    if (!major || !minor || !patch)
        return std::nullopt;
    version.major = *major;
    version.minor = *minor;
    version.patch = *patch;
    return version;
}

std::string SemanticVersion::to_string() const
{
    // The build part is not stored, so "v1.2.3+abc" prints as "1.2.3".
    auto text = std::to_string(major) + "." + std::to_string(minor) + "." + std::to_string(patch);
    for (std::size_t i = 0; i < prerelease.size(); ++i)
        text += (i == 0 ? "-" : ".") + prerelease[i];
    return text;
}

std::strong_ordering SemanticVersion::operator<=>(SemanticVersion const& other) const
{
    if (auto order = std::tie(major, minor, patch) <=> std::tie(other.major, other.minor, other.patch);
        std::is_neq(order))
        return order;
    if (prerelease.empty() && other.prerelease.empty())
        return std::strong_ordering::equal;
    if (prerelease.empty())
        return std::strong_ordering::greater;
    if (other.prerelease.empty())
        return std::strong_ordering::less;
    for (std::size_t i = 0; i < std::min(prerelease.size(), other.prerelease.size()); ++i)
        if (auto order = compare_identifiers(prerelease[i], other.prerelease[i]); std::is_neq(order))
            return order;
    // Reached when all shared identifiers match, so "1.0.0-alpha" comes before "1.0.0-alpha.1".
    return prerelease.size() <=> other.prerelease.size();
}

}
