#pragma once

#include "app/ServiceContext.h"
#include "http/Router.h"

namespace treplinor::collections {

// Buildings, their staircases and the apartments on them.
void register_property_collections(http::Router& router, app::ServiceContext& context);

}
