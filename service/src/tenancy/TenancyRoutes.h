#pragma once

#include "app/ServiceContext.h"
#include "http/Router.h"

namespace treplinor::tenancy {

// The user's associations, the permission snapshot and the resident sections.
void register_tenancy_routes(http::Router& router, app::ServiceContext& context);

}
