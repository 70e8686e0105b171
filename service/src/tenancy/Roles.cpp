/*
 * Maps a role name to its canonical spelling and to its position in ROLES, which is the index of
 * its letter in a module's grade string.
 */
#include "tenancy/Roles.h"

#include <algorithm>
#include <cctype>

namespace treplinor::tenancy {

std::string normalize_role(std::string_view role)
{
    std::string out(role);
    // Lower-cases byte by byte before the aliases are matched, so "Cenzor" becomes "cenzor" and
    // then "censor".
    std::ranges::transform(out, out.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    if (out == "administrator")
        return "admin";
    if (out == "cenzor")
        return "censor";
    return out;
}

std::optional<std::size_t> role_index(std::string_view role)
{
    auto const normalized = normalize_role(role);
    auto it = std::ranges::find(ROLES, normalized);
    if (it == ROLES.end())
        return std::nullopt;
    return static_cast<std::size_t>(it - ROLES.begin());
}

}
