#pragma once

#include "app/ServiceContext.h"
#include "routes/RouteRegistry.h"

namespace treplinor::auth {

// Sign-in, second factor, password reset, the signed-in user and sign-out.
void register_auth_routes(routes::RouteRegistry& registry, app::ServiceContext& context);

}
