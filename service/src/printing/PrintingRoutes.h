#pragma once

#include "app/ServiceContext.h"
#include "routes/RouteRegistry.h"

namespace treplinor::printing {

// The month's official documents as PDF. Declared before the bills' own routes, whose "{id}" would take their paths.
void register_printing_routes(routes::RouteRegistry& registry, app::ServiceContext& context);

}
