#pragma once

#include <string_view>

namespace Treplinor {

// The UI's local storage belongs to this origin: never change it, or users
// lose their stored session and preferences.
inline constexpr std::string_view APP_SCHEME = "app";
inline constexpr std::string_view APP_HOST = "treplinor";
inline constexpr std::string_view APP_ENTRY_URL = "app://treplinor/";

// The Vite dev server of the UI, used by the host's development mode.
inline constexpr std::string_view DEV_SERVER_URL = "http://localhost:1420/";

}
