-- The apartment register's full unit and the payment list's expense columns.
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
