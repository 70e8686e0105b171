/*
 * Checks each route declaration as it is added, then wraps every stored route in the guard its
 * access kind needs when it is installed into the router. `declare` throws std::runtime_error for
 * a module that does not fit the access, a module id missing from the module table, a handler
 * whose variant alternative does not match the access kind or is empty, and a second route whose
 * method and parameter-blind path shape match an earlier one. `install` turns each route into a
 * plain http::Handler. Public handlers pass through unchanged, signed-in ones go through
 * authentication, and every other goes through tenant scoping, then the access check, then the
 * handler. `listing` prints the table one route per line.
 */
#include "routes/RouteRegistry.h"

#include "http/ApiError.h"
#include "tenancy/ModuleGrades.h"

#include <stdexcept>

namespace treplinor::routes {

namespace {

// "/apartments/{id}" and "/apartments/{apartment}" answer the same requests.
std::string path_shape(std::string const& path)
{
    // Parameter names are dropped but their place is kept as "{}", so "/a/{id}/b" becomes
    // "/a/{}/b"; every character between the braces is skipped.
    std::string shape;
    bool in_parameter = false;
    for (char c : path) {
        if (c == '{') {
            in_parameter = true;
            shape += "{}";
        } else if (c == '}') {
            in_parameter = false;
        } else if (!in_parameter) {
            shape.push_back(c);
        }
    }
    return shape;
}

// The index must equal the RouteHandler variant position: 0 is http::Handler, 1 is
// AuthenticatedHandler, and every kind that needs membership takes 2, TenantHandler.
std::size_t handler_index_for(Access const& access)
{
    switch (access.kind()) {
    case AccessKind::Public:
        return 0;
    case AccessKind::SignedIn:
        return 1;
    default:
        return 2;
    }
}

// A reader may call it, so it cannot store anything: a POST of that kind is a computation (a preview).
bool only_computes(Route const& route)
{
    auto const kind = route.access.kind();
    return route.method != "GET" && (kind == AccessKind::Read || kind == AccessKind::OwnOrRead);
}

http::Handler guarded(Route const& route, app::ServiceContext& context)
{
    switch (route.handler.index()) {
    case 0:
        return std::get<http::Handler>(route.handler);
    case 1:
        return auth::authenticated(context, std::get<auth::AuthenticatedHandler>(route.handler));
    default:
        return tenancy::tenant_scoped(context,
            [access = route.access, module = route.module, handler = std::get<tenancy::TenantHandler>(route.handler),
                computes_only = only_computes(route)](tenancy::TenantRequest& call, http::Response& response) {
                // The check runs inside the tenant scope, after membership is resolved, so `call`
                // already carries the member's role for this association.
                if (!access.allows(call, module))
                    throw http::ApiError::action_forbidden();
                handler(call, response);
                // The flag is set only after the handler returns; a handler that throws leaves the
                // response as it was.
                response.stored_nothing = computes_only;
            });
    }
}

}

void RouteRegistry::declare(Route route)
{
    auto const name = route.method + " " + route.path;
    auto const refuse = [&name](std::string const& why) { throw std::runtime_error("Ruta " + name + ": " + why); };
    if (route.access.needs_module() && route.module.empty())
        refuse("accesul „" + route.access.label() + "” cere un modul.");
    // A module given on an access that does not require one is kept only when the access needs
    // membership; a public or signed-in route with a module is refused.
    if (!route.access.needs_module() && !route.module.empty() && !route.access.needs_membership())
        refuse("o rută fără asociație nu ține de un modul.");
    if (!route.module.empty() && !tenancy::find_module(route.module))
        refuse("modulul „" + route.module + "” nu există în tabelul modulelor.");
    // Besides the wrong alternative, an empty handler of the right alternative is refused too.
    if (route.handler.index() != handler_index_for(route.access)
        || std::visit([](auto const& handler) { return !handler; }, route.handler))
        refuse("funcția rutei nu primește ce dă accesul „" + route.access.label() + "”.");
    auto const shape = path_shape(route.path);
    // Routes are compared by shape, so "GET /a/{x}" after "GET /a/{id}" is refused; the same path
    // under another method is allowed.
    for (auto const& other : m_routes) {
        if (other.method == route.method && path_shape(other.path) == shape)
            refuse("este declarată de două ori.");
    }
    m_routes.push_back(std::move(route));
}

void RouteRegistry::install(http::Router& router, app::ServiceContext& context) const
{
    for (auto const& route : m_routes)
        router.add(route.method, route.path, guarded(route, context));
}

std::string RouteRegistry::listing() const
{
    std::string text;
    for (auto const& route : m_routes)
        text += route.method + " " + route.path + " " + (route.module.empty() ? "-" : route.module) + " "
            + route.access.label() + "\n";
    return text;
}

}
