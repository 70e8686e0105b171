#pragma once

#include "app/ServiceContext.h"
#include "http/Router.h"

namespace treplinor::collections {

// The payment list's expense columns and the meter (utility) types they read.
void register_billing_collections(http::Router& router, app::ServiceContext& context);

}
