#pragma once

#include <functional>

namespace Treplinor {

// Runs `work` on the GTK main loop: at once when already there, queued
// otherwise. WebKit and GTK objects are only touched from that thread.
void invoke_on_main(std::function<void()> work);

}
