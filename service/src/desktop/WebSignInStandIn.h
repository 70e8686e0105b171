#pragma once

#include "app/ServiceContext.h"
#include "routes/RouteRegistry.h"

namespace treplinor::desktop {

// The stand-in for the maker's web sign-in page, so the browser hand-off to the desktop program runs on one machine:
// it signs in a demo account and sends the browser to the program's "treplinor://auth?token=…" link, or back to the
// UI when the sign-in started in a browser. Registered only for the demo service.
void register_web_sign_in_stand_in(routes::RouteRegistry& registry, app::ServiceContext& context);

}
