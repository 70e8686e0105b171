#pragma once

#include "app/ServiceContext.h"
#include "routes/RouteRegistry.h"

namespace treplinor::parameters {

// The apartments' parameters with their history, and the sections and groups distribution lines fall on.
void register_parameter_routes(routes::RouteRegistry& registry, app::ServiceContext& context);

}
