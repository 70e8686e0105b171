#pragma once

#include "app/ServiceContext.h"
#include "routes/RouteRegistry.h"

namespace treplinor::cashbook {

// The cash book with its summary against the cash ceiling, and the association's own income.
void register_cashbook_routes(routes::RouteRegistry& registry, app::ServiceContext& context);

}
