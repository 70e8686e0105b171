#pragma once

#include "core/HostConfiguration.h"

#include <optional>
#include <string>
#include <string_view>

namespace Treplinor {

// Where the per-user registration goes: $XDG_DATA_HOME/applications and
// $XDG_CONFIG_HOME/mimeapps.list, with the usual fallbacks under HOME.
struct XdgFolders {
    std::string data_home;
    std::string config_home;
};

std::optional<XdgFolders> xdg_folders(EnvironmentLookup const& environment);

inline constexpr std::string_view SCHEME_HANDLER_DESKTOP_FILE = "treplinor-desktop-links.desktop";

// Makes `executable` the user's handler of the scheme: its desktop entry,
// then the default in mimeapps.list. The error text on failure.
std::optional<std::string> register_url_scheme_for_user(
    XdgFolders const& folders, std::string_view scheme, std::string_view executable);

}
