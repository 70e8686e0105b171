/*
 * Applies numbered schema steps in order, each in its own immediate transaction, recording
 * progress in SQLite's user_version; it also dumps the current schema text.
 */
#include "db/Migrations.h"

#include "db/MigrationFiles.h"

#include <charconv>
#include <stdexcept>
#include <string>

namespace treplinor::db {

namespace {

// Reads the leading digits of the file name up to an underscore: "0004_x.sql" gives 4. A name
// without digits, or without an underscore right after them, is a logic error.
int step_version(EmbeddedFile const& step)
{
    int version = 0;
    auto const [end, error] = std::from_chars(step.name.data(), step.name.data() + step.name.size(), version);
    if (error != std::errc() || end == step.name.data() || *end != '_')
        throw std::logic_error("migration file without a number: " + std::string(step.name));
    return version;
}

}

int schema_version(Connection& connection)
{
    return static_cast<int>(connection.query_int("PRAGMA user_version").value_or(0));
}

void migrate(Connection& connection) { migrate(connection, migration_files()); }

void migrate(Connection& connection, std::span<EmbeddedFile const> steps)
{
    int expected = 1;
    for (auto const& step : steps) {
        int const version = step_version(step);
        // Numbering is checked before the version test, so a gap or duplicate throws even when
        // that step is already applied.
        if (version != expected++)
            throw std::logic_error("migration files are not numbered 1, 2, 3…: " + std::string(step.name));
        Transaction transaction(connection);
        // Re-read inside the transaction: another process may have migrated meanwhile.
        if (schema_version(connection) >= version)
            continue;
        // The schema text and the version bump commit together, so a failing step leaves the
        // version unchanged.
        connection.exec(std::string(step.text));
        connection.exec("PRAGMA user_version = " + std::to_string(version));
        transaction.commit();
    }
}

std::string schema_text(Connection& connection)
{
    auto stmt = connection.prepare("SELECT sql FROM sqlite_master WHERE sql IS NOT NULL AND name NOT LIKE 'sqlite_%' "
                                   "ORDER BY CASE type WHEN 'table' THEN 0 WHEN 'index' THEN 1 ELSE 2 END, name");
    std::string text;
    while (stmt.step())
        text += stmt.text(0) + ";\n\n";
    return text;
}

}
