/*
 * Checks the database schema in three ways. A fresh database migrated through every step must
 * match the committed schema.sql once whitespace is folded. Pooled connections must run with WAL
 * journaling and full sync. A database built by only the first three steps and filled with
 * decimal-valued rows must migrate on when the service starts on it, and the API must still report
 * the same figures. folded and committed_schema turn both sides of the schema comparison into
 * strings that can be compared directly.
 */
#include "db/Connection.h"
#include "db/MigrationFiles.h"
#include "db/Migrations.h"
#include "support/ServiceFixture.h"

#include <fstream>

namespace treplinor::testing {
namespace {

// Blanks and line breaks differ between the committed file and SQLite's copy; nothing else may.
std::string folded(std::string const& sql)
{
    // Collapses each run of whitespace into one space and drops leading and trailing whitespace. A
    // space is written only before the next non-space character. Example: "  CREATE\n\tTABLE t  "
    // becomes "CREATE TABLE t".
    std::string out;
    bool blank = false;
    for (char c : sql) {
        if (std::isspace(static_cast<unsigned char>(c))) {
            // blank is set only once out already holds text, so leading whitespace never produces
            // a space.
            blank = !out.empty();
            continue;
        }
        if (blank)
            out.push_back(' ');
        blank = false;
        out.push_back(c);
    }
    return out;
}

// The committed file without its comment lines.
std::string committed_schema()
{
    // The path is rooted at TREPLINOR_SERVICE_SOURCE_DIR, so the comparison uses the schema.sql
    // kept with the sources.
    std::ifstream file(std::string(TREPLINOR_SERVICE_SOURCE_DIR) + "/schema.sql");
    // EXPECT rather than ASSERT: a file that cannot be opened yields empty text, and the schema
    // comparison then fails and prints the actual schema.
    EXPECT_TRUE(file.is_open());
    std::string text;
    for (std::string line; std::getline(file, line);) {
        // Only lines that begin with "--" are dropped. A comment after SQL on the same line is
        // kept and must then also appear in SQLite's copy.
        if (!line.starts_with("--"))
            text += line + "\n";
    }
    return text;
}

class SchemaTest : public ServiceFixture { };

TEST_F(SchemaTest, FreshMigrationGivesTheCommittedSchema)
{
    db::Connection db((m_dir / "fresh.db").string());
    db::migrate(db);
    // The version must equal the number of migration files once every step has run.
    EXPECT_EQ(db::schema_version(db), static_cast<int>(db::migration_files().size()));
    auto const schema = db::schema_text(db);
    // On a difference, the expected file is the text below.
    EXPECT_EQ(folded(schema), folded(committed_schema())) << schema;
}

TEST_F(SchemaTest, EveryConnectionCommitsDurablyInWalMode)
{
    auto db = m_app->context().pool.acquire();
    // FULL (2): an acknowledged write survives a power cut, not only a crash of the process.
    EXPECT_EQ(db->query_int("PRAGMA synchronous"), 2);
    EXPECT_EQ(db->query_int("SELECT journal_mode = 'wal' FROM pragma_journal_mode"), 1);
}

TEST_F(SchemaTest, DatabaseFromBeforeExactNumbersMigratesOnKeepingItsFigures)
{
    // The service is stopped and its database deleted, so the next start opens the old-format file
    // built below.
    stop();
    std::filesystem::remove(m_database);
    auto const steps = db::migration_files();
    {
        db::Connection old(m_database.string());
        // The last step before money became whole units, so that its conversion is what is checked.
        db::migrate(old, steps.first(3));
        // Decimal amounts, a five-decimal share and a NULL tariff are written in the old format.
        // The checks below expect them back unchanged, or rounded to four decimals.
        old.exec(R"sql(
INSERT INTO tenants (id, name, slug, created_at) VALUES (1, 'Asociația Veche', 'veche', '2024-01-01');
INSERT INTO buildings (id, tenant_id, name, created_at, updated_at) VALUES (1, 1, 'Bloc A', '2024-01-01', '2024-01-01');
INSERT INTO staircases (id, tenant_id, building_id, name, created_at, updated_at) VALUES (1, 1, 1, 'Scara 1', '2024-01-01', '2024-01-01');
INSERT INTO apartments (id, tenant_id, building_id, staircase_id, number, surface_mp, shares, balance, created_at, updated_at)
    VALUES (1, 1, 1, 1, '1', 54.3, 12.3457, -35.5, '2024-01-01', '2024-01-01'),
           (2, 1, 1, 1, '2', 68.755, 1.23456, 207.45, '2024-01-01', '2024-01-01');
INSERT INTO person_declarations (tenant_id, apartment_id, persons_count, created_at) VALUES (1, 2, 3, '2024-01-01');
INSERT INTO expense_categories (tenant_id, name, tariff, created_at, updated_at) VALUES (1, 'Apă', 3.2, '2024-01-01', '2024-01-01'),
    (1, 'Lift', NULL, '2024-01-01', '2024-01-01');
)sql");
    }
    // Starting the service on this file runs the remaining migrations.
    start();
    auto const user = add_user("admin@veche.ro");
    add_member(1, user, "admin");
    auto const admin = auth(sign_in("admin@veche.ro"), 1);

    auto const units = m_client->get("/api/v1/apartments?sort=number", admin);
    ASSERT_EQ(units.status, 200) << units.body;
    auto const& rows = units.json["data"];
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[0]["surface_mp"].dump(), "54.3");
    EXPECT_EQ(rows[0]["shares"].dump(), "12.3457");
    EXPECT_EQ(rows[0]["balance"].dump(), "-35.5");
    EXPECT_EQ(rows[1]["surface_mp"].dump(), "68.755");
    EXPECT_EQ(rows[1]["shares"].dump(), "1.2346"); // a fifth decimal was never kept by the screens
    EXPECT_EQ(rows[1]["balance"].dump(), "207.45");
    auto const columns = m_client->get("/api/v1/expense-categories", admin);
    ASSERT_EQ(columns.status, 200) << columns.body;
    EXPECT_EQ(columns.json["data"][0]["tariff"].dump(), "3.2");
    EXPECT_TRUE(columns.json["data"][1]["tariff"].is_null());

    db::Connection db(m_database.string());
    EXPECT_EQ(folded(db::schema_text(db)), folded(committed_schema()));
    // No row may point at a missing parent after the migrated tables are rewritten.
    EXPECT_EQ(db.query_int("SELECT COUNT(*) FROM pragma_foreign_key_check"), 0);
    // The stored balance must now be an integer count of hundredths: -35.5 becomes -3550.
    EXPECT_EQ(db.query_int("SELECT typeof(balance) = 'integer' AND balance = -3550 FROM apartments WHERE id = 1"), 1);
    EXPECT_EQ(db.query_int("SELECT COUNT(*) FROM person_declarations WHERE apartment_id = 2"), 1);
}

}
}
