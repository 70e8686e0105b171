#pragma once

#include "db/Connection.h"

namespace treplinor::db {

// Brings the schema to the newest version; each numbered step runs in its own transaction.
// Steps are only ever appended: a released step never changes.
void migrate(Connection& connection);

int schema_version(Connection& connection);

}
