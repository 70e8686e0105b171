#pragma once

#include "app/ServiceContext.h"

#include <functional>
#include <memory>
#include <string>

namespace treplinor::http {
class HttpServer;
class Router;
class CorsPolicy;
class StaticFiles;
struct Request;
struct Response;
}

namespace treplinor::routes {
class RouteRegistry;
}

namespace treplinor::app {

// Routes declared beside the service's own, as a test or a later module does.
using RouteDeclarations = std::function<void(routes::RouteRegistry&, ServiceContext&)>;

// The whole service: database, routes and the HTTP server on 127.0.0.1.
class ServiceApp {
public:
    // Opens and migrates the database, seeds the demo when asked and the database is empty, then declares every
    // route. Throws when a declaration is wrong (unknown module, duplicate route, a collection that does not match
    // the schema), so that the service does not start.
    ServiceApp(ServiceConfig config, Clock const& clock, RouteDeclarations const& more_routes = {});
    ~ServiceApp();

    // Binds the configured port (0 picks one) and returns it; throws when the port is taken.
    int bind();
    // Serves until stop(); then checkpoints the database.
    void run();
    void stop();

    ServiceContext& context() { return *m_context; }
    // Every declared route, one a line: "METHOD PATH MODULE ACCESS".
    std::string route_listing() const;

private:
    void dispatch(http::Request& request, http::Response& response) const;

    std::unique_ptr<ServiceContext> m_context;
    std::unique_ptr<routes::RouteRegistry> m_routes;
    std::unique_ptr<http::Router> m_router;
    std::unique_ptr<http::CorsPolicy> m_cors;
    std::unique_ptr<http::StaticFiles> m_static_files;
    std::unique_ptr<http::HttpServer> m_server;
};

}
