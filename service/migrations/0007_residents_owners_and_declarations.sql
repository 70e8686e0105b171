-- The residents register (identity, move-in and move-out, accounts, moderation), declarations per month with
-- their import history, and units of buildings that have no staircase.

-- The unit is rebuilt because SQLite cannot drop NOT NULL in place; the rows that point at it keep their ids, so
-- the foreign keys checked at commit hold again.
PRAGMA defer_foreign_keys = ON;
CREATE TABLE apartments_rebuilt (
    id INTEGER PRIMARY KEY,
    tenant_id INTEGER NOT NULL REFERENCES tenants(id) ON DELETE CASCADE,
    building_id INTEGER NOT NULL REFERENCES buildings(id),
    staircase_id INTEGER REFERENCES staircases(id),
    number TEXT NOT NULL,
    floor INTEGER,
    person_count INTEGER NOT NULL DEFAULT 0,
    owner_name TEXT,
    is_active INTEGER NOT NULL DEFAULT 1,
    created_at TEXT NOT NULL,
    updated_at TEXT NOT NULL,
    type TEXT NOT NULL DEFAULT 'apartment',
    rooms INTEGER,
    is_exempt INTEGER NOT NULL DEFAULT 0,
    exempt_reason TEXT,
    hot_water_disconnected INTEGER NOT NULL DEFAULT 0,
    heating_disconnected INTEGER NOT NULL DEFAULT 0,
    paperless_slips INTEGER NOT NULL DEFAULT 0,
    surface_mp INTEGER NOT NULL DEFAULT 0,
    shares INTEGER NOT NULL DEFAULT 0,
    balance INTEGER NOT NULL DEFAULT 0,
    UNIQUE (staircase_id, number)
);
INSERT INTO apartments_rebuilt (id, tenant_id, building_id, staircase_id, number, floor, person_count, owner_name,
    is_active, created_at, updated_at, type, rooms, is_exempt, exempt_reason, hot_water_disconnected,
    heating_disconnected, paperless_slips, surface_mp, shares, balance)
SELECT id, tenant_id, building_id, staircase_id, number, floor, person_count, owner_name, is_active, created_at,
    updated_at, type, rooms, is_exempt, exempt_reason, hot_water_disconnected, heating_disconnected, paperless_slips,
    surface_mp, shares, balance
FROM apartments;
DROP TABLE apartments;
ALTER TABLE apartments_rebuilt RENAME TO apartments;
CREATE INDEX apartments_by_tenant ON apartments(tenant_id, staircase_id);
CREATE INDEX apartments_in_number_order
    ON apartments(tenant_id, building_id, staircase_id, CAST(number AS INTEGER), number);
-- Without a staircase the number is unique within the building.
CREATE UNIQUE INDEX apartments_number_without_staircase
    ON apartments(building_id, number) WHERE staircase_id IS NULL;

ALTER TABLE apartment_people ADD COLUMN cnp TEXT;
ALTER TABLE apartment_people ADD COLUMN id_series TEXT;
ALTER TABLE apartment_people ADD COLUMN id_number TEXT;
ALTER TABLE apartment_people ADD COLUMN phone TEXT;
ALTER TABLE apartment_people ADD COLUMN phone_secondary TEXT;
ALTER TABLE apartment_people ADD COLUMN contact_email TEXT;
ALTER TABLE apartment_people ADD COLUMN move_out_date TEXT;
-- Persons declared by residents themselves wait as 'pending' until a manager approves or rejects them.
ALTER TABLE apartment_people ADD COLUMN status TEXT NOT NULL DEFAULT 'approved';
ALTER TABLE apartment_people ADD COLUMN user_id INTEGER REFERENCES users(id) ON DELETE SET NULL;
-- Co-owners' percentage of the unit in ten-thousandths; NULL when not known.
ALTER TABLE apartment_people ADD COLUMN ownership_share INTEGER;
ALTER TABLE apartment_people ADD COLUMN updated_at TEXT;
CREATE INDEX apartment_people_by_tenant ON apartment_people(tenant_id, apartment_id);

-- The month a declaration is for; rows declared before months were kept have none.
ALTER TABLE person_declarations ADD COLUMN year INTEGER;
ALTER TABLE person_declarations ADD COLUMN month INTEGER;
CREATE INDEX person_declarations_by_month ON person_declarations(tenant_id, year, month);

CREATE TABLE person_import_history (
    id INTEGER PRIMARY KEY,
    tenant_id INTEGER NOT NULL REFERENCES tenants(id) ON DELETE CASCADE,
    source TEXT NOT NULL,
    file_name TEXT NOT NULL,
    year INTEGER NOT NULL,
    month INTEGER NOT NULL,
    rows INTEGER NOT NULL DEFAULT 0,
    applied INTEGER NOT NULL DEFAULT 0,
    failed INTEGER NOT NULL DEFAULT 0,
    residents_added INTEGER NOT NULL DEFAULT 0,
    imported_by INTEGER REFERENCES users(id) ON DELETE SET NULL,
    created_at TEXT NOT NULL
);
CREATE INDEX person_import_history_by_tenant ON person_import_history(tenant_id, created_at);
