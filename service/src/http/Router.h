#pragma once

#include "http/Http.h"

#include <string>
#include <vector>

namespace treplinor::http {

// Paths like "/apartments/{id}"; a segment in braces matches one non-empty segment.
class Router {
public:
    void add(std::string method, std::string const& pattern, Handler handler);

    // Fills the request's path parameters; throws 404 or 405 when nothing fits.
    Handler const& resolve(Request& request) const;

private:
    struct Route {
        std::string method;
        std::vector<std::string> segments;
        Handler handler;
    };

    std::vector<Route> m_routes;
};

}
