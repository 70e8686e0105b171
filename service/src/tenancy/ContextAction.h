#pragma once

#include "tenancy/TenantContext.h"

namespace treplinor::tenancy {

// A tenant route's action that also reads the service's settings and clock.
using ContextAction = void (*)(TenantRequest&, http::Response&, app::ServiceContext const&);

// Binds the service's context to an action, so a route table stays one declaration per line.
inline TenantHandler with_context(app::ServiceContext const& context, ContextAction action)
{
    return [&context, action](TenantRequest& call, http::Response& response) { action(call, response, context); };
}

}
