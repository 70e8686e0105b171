/*
 * Turns a bearer token into a signed-in user. bearer_token extracts the token from the
 * Authorization header. authenticated wraps a handler so it runs only after the session store
 * resolves that token, and hands it the request, a pooled connection, the user and the token.
 */
#include "auth/RequestAuth.h"

#include "http/ApiError.h"

namespace treplinor::auth {

std::optional<std::string> bearer_token(http::Request const& request)
{
    auto header = request.header("authorization");
    // A header of seven characters or fewer cannot hold the scheme plus a token.
    if (!header || header->size() <= 7)
        return std::nullopt;
    auto const scheme = header->substr(0, 7);
    // Only these two spellings of the scheme are accepted.
    if (scheme != "Bearer " && scheme != "bearer ")
        return std::nullopt;
    auto token = header->substr(7);
    // Our tokens are 64 hex digits; anything longer is not worth hashing.
    if (token.empty() || token.size() > 256)
        return std::nullopt;
    return token;
}

http::Handler authenticated(app::ServiceContext& context, AuthenticatedHandler handler)
{
    return [&context, handler = std::move(handler)](http::Request const& request, http::Response& response) {
        auto token = bearer_token(request);
        if (!token)
            throw http::ApiError::unauthenticated();
        auto db = context.pool.acquire();
        auto user = context.sessions.resolve(*db, *token);
        if (!user)
            throw http::ApiError::unauthenticated();
        // The connection acquired above stays held until the handler returns.
        AuthenticatedRequest authenticated_request { request, *db, std::move(*user), std::move(*token) };
        handler(authenticated_request, response);
    };
}

}
