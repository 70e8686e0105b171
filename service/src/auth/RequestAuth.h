#pragma once

#include "app/ServiceContext.h"
#include "auth/Accounts.h"
#include "http/Http.h"

#include <functional>

namespace treplinor::auth {

struct AuthenticatedRequest {
    http::Request const& request;
    db::Connection& db;
    User user;
    std::string token;
};

using AuthenticatedHandler = std::function<void(AuthenticatedRequest&, http::Response&)>;

// The bearer token of the "Authorization" header, if one is given.
std::optional<std::string> bearer_token(http::Request const& request);

// Wraps a handler so that it runs only for a valid bearer token (401 otherwise).
http::Handler authenticated(app::ServiceContext& context, AuthenticatedHandler handler);

}
