#pragma once

#include <span>
#include <string_view>

namespace Treplinor {

// The application's PNG icons, compiled in: the window shows them, and the
// desktop entry names the one installed for the user.
struct AppIcon {
    int size;
    std::span<unsigned char const> png;
};

std::span<AppIcon const> app_icons();

// The icon's name in the user's icon theme, as the desktop entry's `Icon=`.
inline constexpr std::string_view APP_ICON_NAME = "ro.treplinor.desktop";

}
