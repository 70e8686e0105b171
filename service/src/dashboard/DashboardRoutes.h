#pragma once

#include "app/ServiceContext.h"
#include "routes/RouteRegistry.h"

namespace treplinor::dashboard {

// The dashboard's answers: the administrator's panel, the resident's summary, the analyses behind its charts, and
// the caller's own paper-slip choice.
void register_dashboard_routes(routes::RouteRegistry& registry, app::ServiceContext& context);

}
