#pragma once

#include "core/HostConfiguration.h"
#include "shell/SaveDialog.h"
#include "shell/UrlOpener.h"

#include <memory>

namespace Treplinor {

// Stand-ins the real-window tests switch on from the environment: a save
// dialog that answers a fixed path (TREPLINOR_TEST_SAVE_PATH) and an opener
// that logs instead of launching (TREPLINOR_TEST_OPENER_LOG). A release build
// compiles them out; then both are always null.
std::unique_ptr<UrlOpener> test_url_opener(EnvironmentLookup const& environment);
std::unique_ptr<SaveDialog> test_save_dialog(EnvironmentLookup const& environment);

}
