#pragma once

#include "app/EmbeddedFile.h"

#include <span>

namespace treplinor::db {

// service/migrations/*.sql in order, compiled in at build time.
std::span<EmbeddedFile const> migration_files();

}
