#pragma once

#include "app/ServiceContext.h"
#include "routes/RouteRegistry.h"

namespace treplinor::parameters {

// Sections (building bodies) and groups (any set of apartments) that distribution lines can fall on.
void register_group_routes(routes::RouteRegistry& registry, app::ServiceContext& context);

}
