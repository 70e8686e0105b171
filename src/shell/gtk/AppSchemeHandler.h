#pragma once

#include "core/AssetTable.h"

#include <webkit2/webkit2.h>

namespace Treplinor {

// Serves the app origin from the asset table; nothing is read from disk.
void register_app_scheme(WebKitWebContext* context, AssetTable const& assets);

}
