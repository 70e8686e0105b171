#pragma once

#include "app/ServiceContext.h"
#include "routes/RouteRegistry.h"

namespace treplinor::collections {

// The payment list's expense columns and the meter (utility) types they read.
void register_billing_collections(routes::RouteRegistry& registry, app::ServiceContext& context);

}
