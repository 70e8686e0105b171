#pragma once

#include "core/HostConfiguration.h"
#include "updates/UpdateService.h"

namespace Treplinor {

// The build settings, unless the real-window tests point the host at their
// own stand-in server and key (TREPLINOR_TEST_UPDATE_ENDPOINT,
// TREPLINOR_TEST_UPDATE_PUBLIC_KEY).
UpdateSettings update_settings(EnvironmentLookup const& environment);

}
