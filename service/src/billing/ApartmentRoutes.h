#pragma once

#include "app/ServiceContext.h"
#include "routes/RouteRegistry.h"

namespace treplinor::billing {

// What the apartment register computes beyond the plain collection: person declarations, the initial owner,
// paperless slips and the staircase list with building names.
void register_apartment_routes(routes::RouteRegistry& registry, app::ServiceContext& context);

}
