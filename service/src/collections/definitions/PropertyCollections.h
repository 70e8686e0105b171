#pragma once

#include "app/ServiceContext.h"
#include "routes/RouteRegistry.h"

namespace treplinor::collections {

// Buildings, their staircases and the apartments on them.
void register_property_collections(routes::RouteRegistry& registry, app::ServiceContext& context);

}
