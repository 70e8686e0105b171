#pragma once

#include "app/ServiceContext.h"
#include "routes/RouteRegistry.h"

namespace treplinor::meters {

// Consumption conventions (preview, bulk creation, edit, end, delete, the month's state per apartment) and the
// consumption history of an apartment beside its building's average.
void register_convention_routes(routes::RouteRegistry& registry, app::ServiceContext& context);

}
