#pragma once

#include "app/ServiceContext.h"
#include "collections/CollectionSpec.h"
#include "http/Router.h"

namespace treplinor::collections {

// GET {route} (paged), GET {route}/{id}, POST {route}, PUT and PATCH {route}/{id}, DELETE {route}/{id}.
void register_collection(http::Router& router, app::ServiceContext& context, CollectionSpec spec);

}
