#pragma once

#include "app/ServiceContext.h"
#include "routes/RouteRegistry.h"

namespace treplinor::meters {

// Meters, their readings and corrections, the readings grid and its batch save, consumption conventions and the
// consumption history.
void register_meter_routes(routes::RouteRegistry& registry, app::ServiceContext& context);

}
