/*
 * Matches request paths against routes registered as a method and a pattern. Each pattern is split
 * into segments once, in add. resolve splits the request path the same way and walks the routes in
 * the order they were added. It returns the handler of the first route whose segment count,
 * literal segments and method all fit, and fills the request's parameters from that route's
 * braces.
 */
#include "http/Router.h"

#include "http/ApiError.h"

#include <algorithm>
#include <string_view>

namespace treplinor::http {

namespace {

// Splits on '/' and drops empty pieces, so "/tenants/7/" and "tenants//7" both give ["tenants",
// "7"]. The loop runs while start <= size so the text after the last slash is kept, and it stops
// once start passes the end.
std::vector<std::string> split_path(std::string_view path)
{
    std::vector<std::string> segments;
    std::size_t start = 0;
    while (start <= path.size()) {
        auto end = path.find('/', start);
        if (end == std::string_view::npos)
            end = path.size();
        if (end > start)
            segments.emplace_back(path.substr(start, end - start));
        start = end + 1;
    }
    return segments;
}

bool is_parameter(std::string const& segment)
{
    // "{}" has size 2, so it stays a literal segment rather than an unnamed parameter.
    return segment.size() > 2 && segment.front() == '{' && segment.back() == '}';
}

}

void Router::add(std::string method, std::string const& pattern, Handler handler)
{
    m_routes.push_back({ std::move(method), split_path(pattern), std::move(handler) });
}

Handler const& Router::resolve(Request& request) const
{
    auto const segments = split_path(request.path);
    // Two patterns may both fit ("/tenants/mine" and "/tenants/{id}"): each method is named once.
    std::vector<std::string> allowed;
    for (auto const& route : m_routes) {
        if (route.segments.size() != segments.size())
            continue;
        // Parameters are collected for every route that fits the shape, but they reach the request
        // only when the method also fits.
        std::map<std::string, std::string> params;
        bool matches = true;
        for (std::size_t i = 0; i < segments.size() && matches; ++i) {
            if (is_parameter(route.segments[i]))
                params[route.segments[i].substr(1, route.segments[i].size() - 2)] = segments[i];
            else
                matches = route.segments[i] == segments[i];
        }
        if (!matches)
            continue;
        // A HEAD is the GET without its body: the handler runs as for the GET and the server leaves the body out.
        if (route.method == request.method || (request.method == "HEAD" && route.method == "GET")) {
            request.path_params = std::move(params);
            return route.handler;
        }
        // A path that fits under another method adds that method to the Allow list, once, in
        // registration order. A GET also adds HEAD. For other methods the second entry is empty
        // and is skipped.
        for (auto const& method : { route.method, route.method == "GET" ? std::string("HEAD") : std::string() }) {
            if (!method.empty() && std::ranges::find(allowed, method) == allowed.end())
                allowed.push_back(method);
        }
    }
    if (!allowed.empty()) {
        std::string list;
        for (auto const& method : allowed)
            list += (list.empty() ? "" : ", ") + method;
        throw ApiError::method_not_allowed().with_header("Allow", list);
    }
    throw ApiError::not_found();
}

}
