#include "db/Migrations.h"

#include <string>
#include <vector>

namespace treplinor::db {

namespace {

struct Migration {
    int version;
    char const* sql;
};

std::vector<Migration> const MIGRATIONS {
    { 1, R"sql(
CREATE TABLE users (
    id INTEGER PRIMARY KEY,
    name TEXT NOT NULL,
    email TEXT NOT NULL UNIQUE COLLATE NOCASE,
    password_hash TEXT NOT NULL,
    two_factor_enabled INTEGER NOT NULL DEFAULT 0,
    privacy_accepted INTEGER NOT NULL DEFAULT 0,
    is_platform_admin INTEGER NOT NULL DEFAULT 0,
    created_at TEXT NOT NULL
);

CREATE TABLE tenants (
    id INTEGER PRIMARY KEY,
    name TEXT NOT NULL,
    slug TEXT NOT NULL UNIQUE,
    created_at TEXT NOT NULL
);

CREATE TABLE tenant_users (
    tenant_id INTEGER NOT NULL REFERENCES tenants(id) ON DELETE CASCADE,
    user_id INTEGER NOT NULL REFERENCES users(id) ON DELETE CASCADE,
    role TEXT NOT NULL,
    PRIMARY KEY (tenant_id, user_id)
);
CREATE INDEX tenant_users_by_user ON tenant_users(user_id);

CREATE TABLE tenant_features (
    tenant_id INTEGER NOT NULL REFERENCES tenants(id) ON DELETE CASCADE,
    feature TEXT NOT NULL,
    enabled INTEGER NOT NULL,
    PRIMARY KEY (tenant_id, feature)
);

CREATE TABLE resident_sections (
    tenant_id INTEGER NOT NULL REFERENCES tenants(id) ON DELETE CASCADE,
    section TEXT NOT NULL,
    enabled INTEGER NOT NULL,
    PRIMARY KEY (tenant_id, section)
);

CREATE TABLE personal_tokens (
    id INTEGER PRIMARY KEY,
    user_id INTEGER NOT NULL REFERENCES users(id) ON DELETE CASCADE,
    token_hash TEXT NOT NULL UNIQUE,
    device_name TEXT,
    created_at INTEGER NOT NULL,
    last_used_at INTEGER NOT NULL,
    expires_at INTEGER NOT NULL,
    revoked_at INTEGER
);

CREATE TABLE two_factor_challenges (
    id INTEGER PRIMARY KEY,
    user_id INTEGER NOT NULL REFERENCES users(id) ON DELETE CASCADE,
    token_hash TEXT NOT NULL UNIQUE,
    code_hash TEXT NOT NULL,
    device_name TEXT,
    attempts INTEGER NOT NULL DEFAULT 0,
    expires_at INTEGER NOT NULL,
    spent_at INTEGER
);

CREATE TABLE password_resets (
    id INTEGER PRIMARY KEY,
    user_id INTEGER NOT NULL REFERENCES users(id) ON DELETE CASCADE,
    token_hash TEXT NOT NULL UNIQUE,
    created_at INTEGER NOT NULL,
    expires_at INTEGER NOT NULL,
    used_at INTEGER
);

CREATE TABLE outbox (
    id INTEGER PRIMARY KEY,
    to_address TEXT NOT NULL,
    subject TEXT NOT NULL,
    body TEXT NOT NULL,
    created_at TEXT NOT NULL
);

CREATE TABLE buildings (
    id INTEGER PRIMARY KEY,
    tenant_id INTEGER NOT NULL REFERENCES tenants(id) ON DELETE CASCADE,
    name TEXT NOT NULL,
    address TEXT,
    created_at TEXT NOT NULL,
    updated_at TEXT NOT NULL,
    UNIQUE (tenant_id, name)
);

CREATE TABLE staircases (
    id INTEGER PRIMARY KEY,
    tenant_id INTEGER NOT NULL REFERENCES tenants(id) ON DELETE CASCADE,
    building_id INTEGER NOT NULL REFERENCES buildings(id),
    name TEXT NOT NULL,
    created_at TEXT NOT NULL,
    updated_at TEXT NOT NULL,
    UNIQUE (building_id, name)
);

CREATE TABLE apartments (
    id INTEGER PRIMARY KEY,
    tenant_id INTEGER NOT NULL REFERENCES tenants(id) ON DELETE CASCADE,
    building_id INTEGER NOT NULL REFERENCES buildings(id),
    staircase_id INTEGER NOT NULL REFERENCES staircases(id),
    number TEXT NOT NULL,
    floor INTEGER,
    surface REAL NOT NULL DEFAULT 0,
    share REAL NOT NULL DEFAULT 0,
    persons INTEGER NOT NULL DEFAULT 0,
    owner_name TEXT,
    is_active INTEGER NOT NULL DEFAULT 1,
    created_at TEXT NOT NULL,
    updated_at TEXT NOT NULL,
    UNIQUE (staircase_id, number)
);
CREATE INDEX apartments_by_tenant ON apartments(tenant_id, staircase_id);

CREATE TABLE apartment_residents (
    apartment_id INTEGER NOT NULL REFERENCES apartments(id),
    user_id INTEGER NOT NULL REFERENCES users(id) ON DELETE CASCADE,
    tenant_id INTEGER NOT NULL REFERENCES tenants(id) ON DELETE CASCADE,
    relation TEXT NOT NULL DEFAULT 'owner',
    PRIMARY KEY (apartment_id, user_id)
);
CREATE INDEX apartment_residents_by_user ON apartment_residents(user_id, tenant_id);
)sql" },
    // The apartment list's default order, so that a page is read in order instead of sorted per request.
    { 2, R"sql(
CREATE INDEX apartments_in_number_order
    ON apartments(tenant_id, building_id, staircase_id, CAST(number AS INTEGER), number);
)sql" },
    // The apartment register's full unit and the payment list's expense columns.
    { 3, R"sql(
ALTER TABLE apartments RENAME COLUMN surface TO surface_mp;
ALTER TABLE apartments RENAME COLUMN share TO shares;
ALTER TABLE apartments RENAME COLUMN persons TO person_count;
ALTER TABLE apartments ADD COLUMN type TEXT NOT NULL DEFAULT 'apartment';
ALTER TABLE apartments ADD COLUMN rooms INTEGER;
ALTER TABLE apartments ADD COLUMN balance REAL NOT NULL DEFAULT 0;
ALTER TABLE apartments ADD COLUMN is_exempt INTEGER NOT NULL DEFAULT 0;
ALTER TABLE apartments ADD COLUMN exempt_reason TEXT;
ALTER TABLE apartments ADD COLUMN hot_water_disconnected INTEGER NOT NULL DEFAULT 0;
ALTER TABLE apartments ADD COLUMN heating_disconnected INTEGER NOT NULL DEFAULT 0;
ALTER TABLE apartments ADD COLUMN paperless_slips INTEGER NOT NULL DEFAULT 0;

CREATE TABLE person_declarations (
    id INTEGER PRIMARY KEY,
    tenant_id INTEGER NOT NULL REFERENCES tenants(id) ON DELETE CASCADE,
    apartment_id INTEGER NOT NULL REFERENCES apartments(id),
    persons_count INTEGER NOT NULL,
    declared_by INTEGER REFERENCES users(id) ON DELETE SET NULL,
    created_at TEXT NOT NULL
);
CREATE INDEX person_declarations_by_apartment ON person_declarations(apartment_id, created_at);

CREATE TABLE apartment_people (
    id INTEGER PRIMARY KEY,
    tenant_id INTEGER NOT NULL REFERENCES tenants(id) ON DELETE CASCADE,
    apartment_id INTEGER NOT NULL REFERENCES apartments(id),
    first_name TEXT NOT NULL,
    last_name TEXT,
    email TEXT,
    is_owner INTEGER NOT NULL DEFAULT 0,
    is_primary_contact INTEGER NOT NULL DEFAULT 0,
    quality TEXT NOT NULL DEFAULT 'owner',
    move_in_date TEXT,
    created_at TEXT NOT NULL
);
CREATE INDEX apartment_people_by_apartment ON apartment_people(apartment_id);

CREATE TABLE utility_types (
    id INTEGER PRIMARY KEY,
    tenant_id INTEGER NOT NULL REFERENCES tenants(id) ON DELETE CASCADE,
    name TEXT NOT NULL,
    unit TEXT,
    created_at TEXT NOT NULL,
    updated_at TEXT NOT NULL
);

CREATE TABLE expense_categories (
    id INTEGER PRIMARY KEY,
    tenant_id INTEGER NOT NULL REFERENCES tenants(id) ON DELETE CASCADE,
    name TEXT NOT NULL,
    distribution_method TEXT NOT NULL DEFAULT 'per_apartment',
    utility_type_id INTEGER REFERENCES utility_types(id),
    tariff REAL,
    is_active INTEGER NOT NULL DEFAULT 1,
    display_order INTEGER NOT NULL DEFAULT 0,
    staircase_ids TEXT NOT NULL DEFAULT '[]',
    excluded_apartment_ids TEXT NOT NULL DEFAULT '[]',
    group_name TEXT,
    default_scope_type TEXT NOT NULL DEFAULT 'association',
    is_fund INTEGER NOT NULL DEFAULT 0,
    penalizable INTEGER NOT NULL DEFAULT 1,
    created_at TEXT NOT NULL,
    updated_at TEXT NOT NULL
);
CREATE INDEX expense_categories_by_tenant ON expense_categories(tenant_id, display_order);
)sql" },
};

}

int schema_version(Connection& connection)
{
    return static_cast<int>(connection.query_int("PRAGMA user_version").value_or(0));
}

void migrate(Connection& connection)
{
    for (auto const& migration : MIGRATIONS) {
        Transaction transaction(connection);
        // Re-read inside the transaction: another process may have migrated meanwhile.
        if (schema_version(connection) >= migration.version)
            continue;
        connection.exec(migration.sql);
        connection.exec("PRAGMA user_version = " + std::to_string(migration.version));
        transaction.commit();
    }
}

}
