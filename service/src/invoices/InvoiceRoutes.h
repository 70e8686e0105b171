#pragma once

#include "app/ServiceContext.h"
#include "meters/ConsumptionSource.h"
#include "routes/RouteRegistry.h"

namespace treplinor::invoices {

// Suppliers, their invoices and the distribution simulation of an invoice being entered.
void register_invoice_routes(
    routes::RouteRegistry& registry, app::ServiceContext& context, meters::ConsumptionSource const& consumption);

}
