#pragma once

#include "app/ServiceContext.h"
#include "routes/RouteRegistry.h"

namespace treplinor::tenancy {

// The user's associations, the permission snapshot and the resident sections.
void register_tenancy_routes(routes::RouteRegistry& registry, app::ServiceContext& context);

}
