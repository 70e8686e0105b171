#pragma once

#include "app/ServiceContext.h"
#include "routes/RouteRegistry.h"

namespace treplinor::billing {

// The small answers the bills and generation screens ask beside the bills themselves: card payments, the
// apartments to filter by, the accounting periods and the month's staff.
void register_bill_screen_routes(routes::RouteRegistry& registry, app::ServiceContext& context);

}
