#pragma once

#include "app/ServiceContext.h"
#include "routes/RouteRegistry.h"

namespace treplinor::declarations {

// Persons declared per unit and month, one at a time or in bulk, and the history of imports.
void register_declaration_routes(routes::RouteRegistry& registry, app::ServiceContext& context);

}
