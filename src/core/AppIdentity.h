#pragma once

#include <string_view>

namespace Treplinor {

// Fixed at build time; the shell's app-information commands read these.
struct AppIdentity {
    std::string_view product_name;
    std::string_view version;
    std::string_view package_name;
    std::string_view package_description;
    std::string_view identifier;
};

inline constexpr AppIdentity APP_IDENTITY {
    .product_name = "Treplinor",
    .version = "1.0.8",
    .package_name = "treplinor-desktop",
    .package_description = "Treplinor pentru desktop",
    .identifier = "ro.treplinor.desktop",
};

struct VersionNumbers {
    unsigned major, minor, micro;
};
inline constexpr VersionNumbers VERSION_NUMBERS { 1, 0, 8 };

// The UI reads the host's version from the trailing product token.
inline constexpr std::string_view USER_AGENT
    = "Mozilla/5.0 (Windows NT 10.0; Win64; x64) AppleWebKit/537.36 (KHTML, like Gecko) "
      "Chrome/124.0.0.0 Safari/537.36 Edg/124.0.0.0 TreplinorDesktop/1.0.8";

}
