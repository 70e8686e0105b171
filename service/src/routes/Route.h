#pragma once

#include "auth/RequestAuth.h"
#include "http/Http.h"
#include "routes/Access.h"
#include "tenancy/TenantContext.h"

#include <string>
#include <variant>

namespace treplinor::routes {

// A public route takes the plain request, a signed-in one the user, and every other the member's association.
using RouteHandler = std::variant<http::Handler, auth::AuthenticatedHandler, tenancy::TenantHandler>;

// One endpoint, CRUD or not. The router checks `access` before `handler` runs, so a handler never repeats it.
struct Route {
    std::string method;
    std::string path; // "/api/v1/apartments/{id}"
    std::string module; // an id of the module table, or empty for routes outside the modules
    Access access;
    RouteHandler handler;
};

}
