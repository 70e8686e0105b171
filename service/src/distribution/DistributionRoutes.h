#pragma once

#include "app/ServiceContext.h"
#include "meters/ConsumptionSource.h"
#include "routes/RouteRegistry.h"

namespace treplinor::distribution {

// The month's overview, previews and the lines of an invoice.
void register_distribution_routes(
    routes::RouteRegistry& registry, app::ServiceContext& context, meters::ConsumptionSource const& consumption);

}
