#pragma once

#include "app/ServiceContext.h"

#include <memory>

namespace treplinor::http {
class HttpServer;
class Router;
class CorsPolicy;
class StaticFiles;
struct Request;
struct Response;
}

namespace treplinor::app {

// The whole service: database, routes and the HTTP server on 127.0.0.1.
class ServiceApp {
public:
    // Opens and migrates the database; seeds the demo when asked and the database is empty.
    ServiceApp(ServiceConfig config, Clock const& clock);
    ~ServiceApp();

    // Binds the configured port (0 picks one) and returns it; throws when the port is taken.
    int bind();
    // Serves until stop(); then checkpoints the database.
    void run();
    void stop();

    ServiceContext& context() { return *m_context; }

private:
    void dispatch(http::Request& request, http::Response& response) const;

    std::unique_ptr<ServiceContext> m_context;
    std::unique_ptr<http::Router> m_router;
    std::unique_ptr<http::CorsPolicy> m_cors;
    std::unique_ptr<http::StaticFiles> m_static_files;
    std::unique_ptr<http::HttpServer> m_server;
};

}
