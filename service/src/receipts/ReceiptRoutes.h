#pragma once

#include "app/ServiceContext.h"
#include "routes/RouteRegistry.h"

namespace treplinor::receipts {

// Receipts (numbering, issuing, listing, cancelling), the apartment's debt by category and the fund types.
void register_receipt_routes(routes::RouteRegistry& registry, app::ServiceContext& context);

}
