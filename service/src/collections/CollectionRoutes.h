#pragma once

#include "app/ServiceContext.h"
#include "collections/CollectionSpec.h"
#include "routes/RouteRegistry.h"

namespace treplinor::collections {

// GET {route} (paged), GET {route}/{id}, POST {route}, PUT and PATCH {route}/{id}, DELETE {route}/{id}: reading needs
// read access to the module (or own rows, when declared), the rest write access. Prepares the collection's statements
// first, so the schema must already be migrated.
void register_collection(routes::RouteRegistry& registry, app::ServiceContext& context, CollectionSpec spec);

}
