#pragma once

#include "core/AssetTable.h"

namespace Treplinor {

// The built UI, compiled into the executable by the asset-table generator.
AssetTable const& embedded_ui_assets();

}
