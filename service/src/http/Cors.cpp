/*
 * Matches a request's Origin header exactly against the configured origins and adds CORS response
 * headers only for a match. answer_preflight builds on apply(), calling no_content() first, then
 * adding the allowed methods, request headers and a cache age for matching origins.
 */
#include "http/Cors.h"

#include <algorithm>

namespace treplinor::http {

CorsPolicy::CorsPolicy(std::vector<std::string> allowed_origins)
    : m_allowed(std::move(allowed_origins))
{ }

bool CorsPolicy::allows(Request const& request) const
{
    auto origin = request.header("origin");
    return origin && std::ranges::find(m_allowed, *origin) != m_allowed.end();
}

bool CorsPolicy::is_preflight(Request const& request) const { return request.method == "OPTIONS"; }

void CorsPolicy::apply(Request const& request, Response& response) const
{
    // Vary is set whether the origin matches or not, so a shared cache keys its stored answer on
    // Origin.
    response.set_header("Vary", "Origin");
    if (!allows(request))
        return;
    // The dereference follows a true allows(), which is only possible when the origin header is
    // present.
    response.set_header("Access-Control-Allow-Origin", *request.header("origin"));
    response.set_header("Access-Control-Expose-Headers", "Retry-After, Content-Disposition");
}

void CorsPolicy::answer_preflight(Request const& request, Response& response) const
{
    response.no_content();
    apply(request, response);
    if (!allows(request))
        return;
    response.set_header("Access-Control-Allow-Methods", "GET, POST, PUT, PATCH, DELETE, OPTIONS");
    response.set_header(
        "Access-Control-Allow-Headers", "Authorization, Content-Type, Accept, X-Tenant-ID, X-Device-Id");
    // Browsers may reuse this preflight answer for 600 seconds before asking again.
    response.set_header("Access-Control-Max-Age", "600");
}

}
