/*
 * Fixed size and identity of the main window, set at compile time: a centred window of 1440 by
 * 900, titled with the product name, that cannot shrink below 1024 by 680.
 */
#pragma once

#include "core/AppIdentity.h"

#include <string_view>

namespace Treplinor {

// The single window, created once by the start-up hook.
struct MainWindowConfig {
    std::string_view label;
    std::string_view title;
    int width;
    int height;
    int min_width;
    int min_height;
    bool centred;
    std::string_view user_agent;
};

inline constexpr MainWindowConfig MAIN_WINDOW {
    .label = "main",
    .title = APP_IDENTITY.product_name,
    .width = 1440,
    .height = 900,
    .min_width = 1024,
    .min_height = 680,
    .centred = true,
    .user_agent = USER_AGENT,
};

}
