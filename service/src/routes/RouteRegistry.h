#pragma once

#include "app/ServiceContext.h"
#include "http/Router.h"
#include "routes/Route.h"

#include <string>
#include <vector>

namespace treplinor::routes {

// Every declared route, checked as it is declared so that a wrong declaration stops start-up instead of a request.
class RouteRegistry {
public:
    // Throws std::runtime_error naming the route for: an unknown module id, a module missing where the access needs
    // one (or given where it takes none), a handler that does not take what the access provides, a second route
    // with the same method and path.
    void declare(Route route);

    std::vector<Route> const& routes() const { return m_routes; }

    // Every route into the router, each behind the access its declaration names.
    void install(http::Router& router, app::ServiceContext& context) const;

    // "METHOD PATH MODULE ACCESS", one route a line, "-" for no module.
    std::string listing() const;

private:
    std::vector<Route> m_routes;
};

}
