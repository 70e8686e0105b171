#pragma once

#include <chrono>

#include <webkit2/webkit2.h>

namespace Treplinor {

// Start-up measurement: polls the page until the UI reports it has mounted,
// then prints one line with the time since `started_at` on stderr.
void watch_for_mount(WebKitWebView* view, std::chrono::steady_clock::time_point started_at);

}
