-- The residents register (identity, move-in and move-out, accounts, moderation), and declarations per month with
-- their import history.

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
