#pragma once

#include "app/EmbeddedFile.h"
#include "db/Connection.h"

#include <span>

namespace treplinor::db {

// Brings the schema to the newest version, one numbered step per file ("0004_exact_numbers.sql" is version 4),
// each in its own transaction. Steps are only ever appended: a released step never changes.
void migrate(Connection& connection);
// The same over given steps; tests use it to build a database at an earlier version.
void migrate(Connection& connection, std::span<EmbeddedFile const> steps);

int schema_version(Connection& connection);

// Every table, index and trigger statement as SQLite keeps it, tables first and each kind by name: the form of the
// committed schema file.
std::string schema_text(Connection& connection);

}
