#pragma once

#include "app/ServiceContext.h"
#include "routes/RouteRegistry.h"

namespace treplinor::billing {

// Bill generation and its checks, the bills, the month's reading progress and totals, the apartment's account
// sheet and payments, and the penalties list.
void register_bill_routes(routes::RouteRegistry& registry, app::ServiceContext& context);

}
