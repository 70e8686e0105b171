#pragma once

#include "app/ServiceContext.h"
#include "http/Router.h"

namespace treplinor::auth {

// Sign-in, second factor, password reset, the signed-in user and sign-out.
void register_auth_routes(http::Router& router, app::ServiceContext& context);

}
