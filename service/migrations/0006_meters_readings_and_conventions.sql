-- Apartment meters with their monthly readings, the trail of corrected and deleted readings, the consumption
-- conventions billed in months without a reading, and the months closed to changes. Indexes, consumptions and
-- convention quantities in thousandths.
CREATE TABLE meters (
    id INTEGER PRIMARY KEY,
    tenant_id INTEGER NOT NULL REFERENCES tenants(id) ON DELETE CASCADE,
    apartment_id INTEGER NOT NULL REFERENCES apartments(id),
    utility_type_id INTEGER NOT NULL REFERENCES utility_types(id),
    serial_number TEXT,
    scope TEXT NOT NULL DEFAULT 'apartment',
    initial_index INTEGER NOT NULL DEFAULT 0,
    install_date TEXT,
    calibration_date TEXT,
    next_calibration_date TEXT,
    location TEXT,
    status TEXT NOT NULL DEFAULT 'functional',
    notes TEXT,
    is_active INTEGER NOT NULL DEFAULT 1,
    deactivation_reason TEXT,
    deactivated_at TEXT,
    final_index INTEGER,
    replaced_by_meter_id INTEGER REFERENCES meters(id),
    replaces_meter_id INTEGER REFERENCES meters(id),
    created_at TEXT NOT NULL,
    updated_at TEXT NOT NULL
);
CREATE INDEX meters_by_apartment ON meters(tenant_id, apartment_id, utility_type_id);
-- A serial names one meter of a utility within the association; meters without a serial are many.
CREATE UNIQUE INDEX meters_serial_per_utility ON meters(tenant_id, utility_type_id, serial_number)
    WHERE serial_number IS NOT NULL;

CREATE TABLE meter_readings (
    id INTEGER PRIMARY KEY,
    tenant_id INTEGER NOT NULL REFERENCES tenants(id) ON DELETE CASCADE,
    meter_id INTEGER NOT NULL REFERENCES meters(id) ON DELETE CASCADE,
    period_year INTEGER NOT NULL,
    period_month INTEGER NOT NULL,
    index_value INTEGER NOT NULL,
    -- The index the month's consumption starts from: the previous reading, the meter's initial index, or after a
    -- confirmed reset the new start. Kept so that a later change of the chain recomputes the consumption.
    previous_index INTEGER NOT NULL,
    consumption INTEGER NOT NULL,
    -- Set when the month was given as a consumption: it counts as given and the index follows from it.
    entered_consumption INTEGER,
    is_reset INTEGER NOT NULL DEFAULT 0,
    reset_start_index INTEGER,
    reset_reason TEXT,
    is_anomaly INTEGER NOT NULL DEFAULT 0,
    source TEXT NOT NULL DEFAULT 'admin',
    created_by INTEGER REFERENCES users(id) ON DELETE SET NULL,
    created_at TEXT NOT NULL,
    updated_at TEXT NOT NULL,
    UNIQUE (meter_id, period_year, period_month)
);
CREATE INDEX meter_readings_by_period ON meter_readings(tenant_id, period_year, period_month);

CREATE TABLE meter_reading_changes (
    id INTEGER PRIMARY KEY,
    tenant_id INTEGER NOT NULL REFERENCES tenants(id) ON DELETE CASCADE,
    meter_id INTEGER NOT NULL REFERENCES meters(id) ON DELETE CASCADE,
    reading_id INTEGER NOT NULL,
    period_year INTEGER NOT NULL,
    period_month INTEGER NOT NULL,
    action TEXT NOT NULL,
    old_index INTEGER NOT NULL,
    old_consumption INTEGER NOT NULL,
    new_index INTEGER,
    reason TEXT NOT NULL,
    changed_by INTEGER REFERENCES users(id) ON DELETE SET NULL,
    changed_at TEXT NOT NULL
);
CREATE INDEX meter_reading_changes_by_meter ON meter_reading_changes(meter_id, changed_at);

CREATE TABLE consumption_conventions (
    id INTEGER PRIMARY KEY,
    tenant_id INTEGER NOT NULL REFERENCES tenants(id) ON DELETE CASCADE,
    apartment_id INTEGER NOT NULL REFERENCES apartments(id),
    utility_type_id INTEGER NOT NULL REFERENCES utility_types(id),
    rule_type TEXT NOT NULL,
    monthly_value INTEGER,
    per_person_value INTEGER,
    average_months INTEGER,
    valid_from TEXT NOT NULL,
    valid_until TEXT,
    reason TEXT NOT NULL,
    end_reason TEXT,
    approved_by TEXT,
    approved_at TEXT,
    created_by INTEGER REFERENCES users(id) ON DELETE SET NULL,
    created_at TEXT NOT NULL,
    updated_at TEXT NOT NULL
);
CREATE INDEX consumption_conventions_by_apartment
    ON consumption_conventions(tenant_id, apartment_id, utility_type_id, valid_from);

-- A month whose bills were issued; nothing that changes its amounts is written any more.
CREATE TABLE closed_months (
    tenant_id INTEGER NOT NULL REFERENCES tenants(id) ON DELETE CASCADE,
    period_year INTEGER NOT NULL,
    period_month INTEGER NOT NULL,
    closed_at TEXT NOT NULL,
    PRIMARY KEY (tenant_id, period_year, period_month)
);
