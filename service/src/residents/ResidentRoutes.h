#pragma once

#include "app/ServiceContext.h"
#include "routes/RouteRegistry.h"

namespace treplinor::residents {

// The unit's residents, owners, co-owners and tenants.
void register_resident_routes(routes::RouteRegistry& registry, app::ServiceContext& context);

}
