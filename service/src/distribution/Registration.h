#pragma once

#include "app/ServiceContext.h"
#include "routes/RouteRegistry.h"

namespace treplinor::distribution {

// Supplier invoices, apartment parameters, sections and groups, distribution lines and previews, with
// consumption read from the stored meters.
void register_invoices_and_distribution(routes::RouteRegistry& registry, app::ServiceContext& context);

}
