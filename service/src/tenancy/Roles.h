#pragma once

#include <array>
#include <optional>
#include <string>
#include <string_view>

namespace treplinor::tenancy {

// In the order of the letters of an access grade.
inline constexpr std::array<std::string_view, 9> ROLES {
    "admin",
    "president",
    "vice_president",
    "secretary",
    "treasurer",
    "censor",
    "committee_member",
    "accountant",
    "resident",
};

// Lower case, with the Romanian spellings the UI also accepts ("administrator", "cenzor").
std::string normalize_role(std::string_view role);
std::optional<std::size_t> role_index(std::string_view role);

}
