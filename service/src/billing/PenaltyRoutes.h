#pragma once

#include "app/ServiceContext.h"
#include "routes/RouteRegistry.h"

namespace treplinor::billing {

// The penalty calculation, previewed first and applied with the preview's token, and waivers with a reason.
void register_penalty_routes(routes::RouteRegistry& registry, app::ServiceContext& context);

}
