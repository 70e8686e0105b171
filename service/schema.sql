-- The schema a fresh database gets from service/migrations/, as SQLite keeps it: tables, then indexes, each by
-- name. Generated after adding a migration step; the service tests fail when it differs from a fresh migration.

CREATE TABLE apartment_group_members (
    group_id INTEGER NOT NULL REFERENCES apartment_groups(id) ON DELETE CASCADE,
    apartment_id INTEGER NOT NULL REFERENCES apartments(id),
    PRIMARY KEY (group_id, apartment_id)
);

CREATE TABLE apartment_groups (
    id INTEGER PRIMARY KEY,
    tenant_id INTEGER NOT NULL REFERENCES tenants(id) ON DELETE CASCADE,
    name TEXT NOT NULL,
    kind TEXT NOT NULL DEFAULT 'group',
    sort_order INTEGER NOT NULL DEFAULT 0,
    created_at TEXT NOT NULL,
    updated_at TEXT NOT NULL
);

CREATE TABLE apartment_parameters (
    id INTEGER PRIMARY KEY,
    tenant_id INTEGER NOT NULL REFERENCES tenants(id) ON DELETE CASCADE,
    apartment_id INTEGER NOT NULL REFERENCES apartments(id),
    param_key TEXT NOT NULL,
    value INTEGER NOT NULL,
    valid_from TEXT NOT NULL,
    valid_until TEXT,
    note TEXT,
    created_by INTEGER REFERENCES users(id) ON DELETE SET NULL,
    created_at TEXT NOT NULL,
    UNIQUE (apartment_id, param_key, valid_from)
);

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
, cnp TEXT, id_series TEXT, id_number TEXT, phone TEXT, phone_secondary TEXT, contact_email TEXT, move_out_date TEXT, status TEXT NOT NULL DEFAULT 'approved', user_id INTEGER REFERENCES users(id) ON DELETE SET NULL, ownership_share INTEGER, updated_at TEXT);

CREATE TABLE apartment_residents (
    apartment_id INTEGER NOT NULL REFERENCES apartments(id),
    user_id INTEGER NOT NULL REFERENCES users(id) ON DELETE CASCADE,
    tenant_id INTEGER NOT NULL REFERENCES tenants(id) ON DELETE CASCADE,
    relation TEXT NOT NULL DEFAULT 'owner',
    PRIMARY KEY (apartment_id, user_id)
);

CREATE TABLE apartments (
    id INTEGER PRIMARY KEY,
    tenant_id INTEGER NOT NULL REFERENCES tenants(id) ON DELETE CASCADE,
    building_id INTEGER NOT NULL REFERENCES buildings(id),
    staircase_id INTEGER NOT NULL REFERENCES staircases(id),
    number TEXT NOT NULL,
    floor INTEGER,
    person_count INTEGER NOT NULL DEFAULT 0,
    owner_name TEXT,
    is_active INTEGER NOT NULL DEFAULT 1,
    created_at TEXT NOT NULL,
    updated_at TEXT NOT NULL, type TEXT NOT NULL DEFAULT 'apartment', rooms INTEGER, is_exempt INTEGER NOT NULL DEFAULT 0, exempt_reason TEXT, hot_water_disconnected INTEGER NOT NULL DEFAULT 0, heating_disconnected INTEGER NOT NULL DEFAULT 0, paperless_slips INTEGER NOT NULL DEFAULT 0, surface_mp INTEGER NOT NULL DEFAULT 0, shares INTEGER NOT NULL DEFAULT 0, balance INTEGER NOT NULL DEFAULT 0,
    UNIQUE (staircase_id, number)
);

CREATE TABLE bill_line_items (
    id INTEGER PRIMARY KEY,
    tenant_id INTEGER NOT NULL REFERENCES tenants(id) ON DELETE CASCADE,
    bill_id INTEGER NOT NULL REFERENCES bills(id) ON DELETE CASCADE,
    sort_order INTEGER NOT NULL,
    description TEXT NOT NULL,
    expense_category_id INTEGER REFERENCES expense_categories(id) ON DELETE SET NULL,
    category_name TEXT NOT NULL,
    -- 'expenses', 'repair_fund' or 'rolling_fund', by the column's name when the bill was generated.
    fund TEXT NOT NULL,
    distribution_method TEXT,
    provider_invoice_id INTEGER REFERENCES provider_invoices(id) ON DELETE SET NULL,
    invoice_number TEXT,
    provider_name TEXT,
    total_invoice_amount INTEGER,
    quantity INTEGER,
    unit TEXT,
    unit_price INTEGER,
    amount INTEGER NOT NULL,
    is_estimate INTEGER NOT NULL DEFAULT 0
);

CREATE TABLE bills (
    id INTEGER PRIMARY KEY,
    tenant_id INTEGER NOT NULL REFERENCES tenants(id) ON DELETE CASCADE,
    apartment_id INTEGER NOT NULL REFERENCES apartments(id),
    period_year INTEGER NOT NULL,
    period_month INTEGER NOT NULL,
    issue_date TEXT NOT NULL,
    due_date TEXT NOT NULL,
    total_amount INTEGER NOT NULL DEFAULT 0,
    repair_fund INTEGER NOT NULL DEFAULT 0,
    rolling_fund INTEGER NOT NULL DEFAULT 0,
    balance_brought_forward INTEGER NOT NULL DEFAULT 0,
    penalties INTEGER NOT NULL DEFAULT 0,
    total_due INTEGER NOT NULL,
    total_paid INTEGER NOT NULL DEFAULT 0,
    amount_to_pay INTEGER NOT NULL,
    status TEXT NOT NULL DEFAULT 'generated',
    -- Set while a later bill carries this bill's rest as arrears; the status to restore when that bill goes.
    superseded_by_id INTEGER REFERENCES bills(id) ON DELETE SET NULL,
    status_before_carry TEXT,
    is_estimate INTEGER NOT NULL DEFAULT 0,
    generated_at TEXT NOT NULL,
    generated_by INTEGER REFERENCES users(id) ON DELETE SET NULL,
    UNIQUE (tenant_id, apartment_id, period_year, period_month)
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

CREATE TABLE cash_register_entries (
    id INTEGER PRIMARY KEY,
    tenant_id INTEGER NOT NULL REFERENCES tenants(id) ON DELETE CASCADE,
    entry_date TEXT NOT NULL,
    type TEXT NOT NULL CHECK (type IN ('income', 'expense')),
    document_type TEXT NOT NULL,
    document_number TEXT,
    description TEXT NOT NULL,
    amount INTEGER NOT NULL,
    category TEXT,
    notes TEXT,
    provider_invoice_id INTEGER REFERENCES provider_invoices(id) ON DELETE SET NULL,
    receipt_id INTEGER REFERENCES receipts(id) ON DELETE SET NULL,
    created_at TEXT NOT NULL,
    created_by INTEGER REFERENCES users(id) ON DELETE SET NULL
);

CREATE TABLE cash_settings (
    tenant_id INTEGER PRIMARY KEY REFERENCES tenants(id) ON DELETE CASCADE,
    cash_ceiling INTEGER NOT NULL DEFAULT 5000000,
    updated_at TEXT NOT NULL
);

CREATE TABLE closed_months (
    tenant_id INTEGER NOT NULL REFERENCES tenants(id) ON DELETE CASCADE,
    period_year INTEGER NOT NULL,
    period_month INTEGER NOT NULL,
    closed_at TEXT NOT NULL,
    PRIMARY KEY (tenant_id, period_year, period_month)
);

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

CREATE TABLE distribution_lines (
    id INTEGER PRIMARY KEY,
    tenant_id INTEGER NOT NULL REFERENCES tenants(id) ON DELETE CASCADE,
    invoice_id INTEGER NOT NULL REFERENCES provider_invoices(id) ON DELETE CASCADE,
    category_id INTEGER NOT NULL REFERENCES expense_categories(id),
    amount INTEGER NOT NULL,
    scope_type TEXT NOT NULL DEFAULT 'association',
    scope_id INTEGER,
    scope_apartment_ids TEXT NOT NULL DEFAULT '[]',
    method TEXT NOT NULL DEFAULT 'per_apartment',
    parameter_key TEXT,
    utility_type_id INTEGER REFERENCES utility_types(id),
    manual_amounts TEXT NOT NULL DEFAULT '{}',
    description TEXT,
    created_at TEXT NOT NULL,
    updated_at TEXT NOT NULL
);

CREATE TABLE expense_categories (
    id INTEGER PRIMARY KEY,
    tenant_id INTEGER NOT NULL REFERENCES tenants(id) ON DELETE CASCADE,
    name TEXT NOT NULL,
    distribution_method TEXT NOT NULL DEFAULT 'per_apartment',
    utility_type_id INTEGER REFERENCES utility_types(id),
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
, tariff INTEGER);

CREATE TABLE income_records (
    id INTEGER PRIMARY KEY,
    tenant_id INTEGER NOT NULL REFERENCES tenants(id) ON DELETE CASCADE,
    income_date TEXT NOT NULL,
    category TEXT NOT NULL,
    description TEXT NOT NULL,
    source TEXT,
    amount INTEGER NOT NULL,
    document_type TEXT,
    document_number TEXT,
    payment_method TEXT,
    is_recurring INTEGER NOT NULL DEFAULT 0,
    period_year INTEGER,
    period_month INTEGER,
    notes TEXT,
    created_at TEXT NOT NULL,
    updated_at TEXT NOT NULL
);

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

CREATE TABLE outbox (
    id INTEGER PRIMARY KEY,
    to_address TEXT NOT NULL,
    subject TEXT NOT NULL,
    body TEXT NOT NULL,
    created_at TEXT NOT NULL
);

CREATE TABLE password_resets (
    id INTEGER PRIMARY KEY,
    user_id INTEGER NOT NULL REFERENCES users(id) ON DELETE CASCADE,
    token_hash TEXT NOT NULL UNIQUE,
    created_at INTEGER NOT NULL,
    expires_at INTEGER NOT NULL,
    used_at INTEGER
);

CREATE TABLE penalties (
    id INTEGER PRIMARY KEY,
    tenant_id INTEGER NOT NULL REFERENCES tenants(id) ON DELETE CASCADE,
    apartment_id INTEGER NOT NULL REFERENCES apartments(id),
    -- The overdue bill the penalty was computed on.
    bill_id INTEGER REFERENCES bills(id) ON DELETE CASCADE,
    overdue_amount INTEGER NOT NULL,
    days_overdue INTEGER NOT NULL,
    -- Daily rate in ten-thousandths of a percent.
    rate INTEGER NOT NULL,
    amount INTEGER NOT NULL,
    status TEXT NOT NULL DEFAULT 'active',
    -- The bill that charged it; cleared when that bill is deleted, so the next generation charges it again.
    billed_on_id INTEGER REFERENCES bills(id) ON DELETE SET NULL,
    waive_reason TEXT,
    waived_by INTEGER REFERENCES users(id) ON DELETE SET NULL,
    waived_at TEXT,
    calculated_at TEXT NOT NULL
);

CREATE TABLE penalty_previews (
    token_digest TEXT PRIMARY KEY,
    tenant_id INTEGER NOT NULL REFERENCES tenants(id) ON DELETE CASCADE,
    created_at INTEGER NOT NULL,
    -- One line per new penalty: bill id, amount, overdue amount, days late, rate.
    amounts TEXT NOT NULL,
    answer TEXT NOT NULL,
    used_at INTEGER
);

CREATE TABLE penalty_settings (
    tenant_id INTEGER PRIMARY KEY REFERENCES tenants(id) ON DELETE CASCADE,
    enabled INTEGER NOT NULL DEFAULT 1,
    daily_rate INTEGER NOT NULL DEFAULT 2000,
    grace_days INTEGER NOT NULL DEFAULT 30,
    cap INTEGER NOT NULL DEFAULT 1000000,
    updated_at TEXT NOT NULL
);

CREATE TABLE person_declarations (
    id INTEGER PRIMARY KEY,
    tenant_id INTEGER NOT NULL REFERENCES tenants(id) ON DELETE CASCADE,
    apartment_id INTEGER NOT NULL REFERENCES apartments(id),
    persons_count INTEGER NOT NULL,
    declared_by INTEGER REFERENCES users(id) ON DELETE SET NULL,
    created_at TEXT NOT NULL
, year INTEGER, month INTEGER);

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

CREATE TABLE provider_invoices (
    id INTEGER PRIMARY KEY,
    tenant_id INTEGER NOT NULL REFERENCES tenants(id) ON DELETE CASCADE,
    provider_id INTEGER NOT NULL REFERENCES providers(id),
    expense_category_id INTEGER NOT NULL REFERENCES expense_categories(id),
    invoice_number TEXT NOT NULL,
    period_year INTEGER NOT NULL,
    period_month INTEGER NOT NULL,
    issue_date TEXT NOT NULL,
    due_date TEXT,
    amount_total INTEGER NOT NULL,
    amount_paid INTEGER NOT NULL DEFAULT 0,
    status TEXT NOT NULL DEFAULT 'pending',
    notes TEXT,
    document_path TEXT,
    staircase_ids TEXT NOT NULL DEFAULT '[]',
    excluded_apartment_ids TEXT NOT NULL DEFAULT '[]',
    eligible_units INTEGER,
    distribution_months INTEGER NOT NULL DEFAULT 1,
    distribution_start_year INTEGER,
    distribution_start_month INTEGER,
    hold_until TEXT,
    is_held INTEGER NOT NULL DEFAULT 0,
    -- Records made from one invoice split by percentages share the first record's id and the invoice's number.
    split_of_id INTEGER REFERENCES provider_invoices(id),
    split_label TEXT,
    created_at TEXT NOT NULL,
    updated_at TEXT NOT NULL
);

CREATE TABLE providers (
    id INTEGER PRIMARY KEY,
    tenant_id INTEGER NOT NULL REFERENCES tenants(id) ON DELETE CASCADE,
    name TEXT NOT NULL,
    fiscal_code TEXT,
    iban TEXT,
    bank_name TEXT,
    is_active INTEGER NOT NULL DEFAULT 1,
    created_at TEXT NOT NULL,
    updated_at TEXT NOT NULL
);

CREATE TABLE receipt_allocations (
    id INTEGER PRIMARY KEY,
    receipt_id INTEGER NOT NULL REFERENCES receipts(id) ON DELETE CASCADE,
    bill_id INTEGER REFERENCES bills(id) ON DELETE SET NULL,
    amount INTEGER NOT NULL,
    -- The bill's status before the payment, restored when the receipt is cancelled.
    bill_status_before TEXT
);

CREATE TABLE receipt_line_items (
    id INTEGER PRIMARY KEY,
    receipt_id INTEGER NOT NULL REFERENCES receipts(id) ON DELETE CASCADE,
    category TEXT NOT NULL,
    amount INTEGER NOT NULL
);

CREATE TABLE receipts (
    id INTEGER PRIMARY KEY,
    tenant_id INTEGER NOT NULL REFERENCES tenants(id) ON DELETE CASCADE,
    series TEXT NOT NULL DEFAULT '',
    receipt_number TEXT NOT NULL,
    -- The number's value when it is all digits, so the next number follows the highest, not the latest.
    number_value INTEGER,
    receipt_date TEXT NOT NULL,
    apartment_id INTEGER REFERENCES apartments(id),
    payer_name TEXT NOT NULL,
    amount INTEGER NOT NULL,
    payment_method TEXT NOT NULL,
    type TEXT NOT NULL,
    description TEXT,
    status TEXT NOT NULL DEFAULT 'issued',
    cancelled_at TEXT,
    cancelled_by INTEGER REFERENCES users(id) ON DELETE SET NULL,
    cancelled_reason TEXT,
    -- Receipts issued by one submission share its key, so a retried submission answers them again.
    idempotency_key TEXT,
    created_at TEXT NOT NULL,
    created_by INTEGER REFERENCES users(id) ON DELETE SET NULL,
    UNIQUE (tenant_id, series, receipt_number)
);

CREATE TABLE resident_sections (
    tenant_id INTEGER NOT NULL REFERENCES tenants(id) ON DELETE CASCADE,
    section TEXT NOT NULL,
    enabled INTEGER NOT NULL,
    PRIMARY KEY (tenant_id, section)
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

CREATE TABLE tenant_features (
    tenant_id INTEGER NOT NULL REFERENCES tenants(id) ON DELETE CASCADE,
    feature TEXT NOT NULL,
    enabled INTEGER NOT NULL,
    PRIMARY KEY (tenant_id, feature)
);

CREATE TABLE tenant_users (
    tenant_id INTEGER NOT NULL REFERENCES tenants(id) ON DELETE CASCADE,
    user_id INTEGER NOT NULL REFERENCES users(id) ON DELETE CASCADE,
    role TEXT NOT NULL,
    PRIMARY KEY (tenant_id, user_id)
);

CREATE TABLE tenants (
    id INTEGER PRIMARY KEY,
    name TEXT NOT NULL,
    slug TEXT NOT NULL UNIQUE,
    created_at TEXT NOT NULL
, fiscal_code TEXT NOT NULL DEFAULT '', address TEXT NOT NULL DEFAULT '', city TEXT NOT NULL DEFAULT '', county TEXT NOT NULL DEFAULT '', iban TEXT NOT NULL DEFAULT '', bank_name TEXT NOT NULL DEFAULT '');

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

CREATE TABLE utility_types (
    id INTEGER PRIMARY KEY,
    tenant_id INTEGER NOT NULL REFERENCES tenants(id) ON DELETE CASCADE,
    name TEXT NOT NULL,
    unit TEXT,
    created_at TEXT NOT NULL,
    updated_at TEXT NOT NULL
);

CREATE INDEX apartment_parameters_by_tenant ON apartment_parameters(tenant_id, valid_from);

CREATE INDEX apartment_people_by_apartment ON apartment_people(apartment_id);

CREATE INDEX apartment_people_by_tenant ON apartment_people(tenant_id, apartment_id);

CREATE INDEX apartment_residents_by_user ON apartment_residents(user_id, tenant_id);

CREATE INDEX apartments_by_tenant ON apartments(tenant_id, staircase_id);

CREATE INDEX apartments_in_number_order
    ON apartments(tenant_id, building_id, staircase_id, CAST(number AS INTEGER), number);

CREATE INDEX bill_line_items_by_bill ON bill_line_items(bill_id, sort_order);

CREATE INDEX bills_by_apartment ON bills(tenant_id, apartment_id, period_year, period_month);

CREATE INDEX bills_by_period ON bills(tenant_id, period_year, period_month);

CREATE INDEX bills_owing ON bills(tenant_id, apartment_id, amount_to_pay)
    WHERE superseded_by_id IS NULL AND amount_to_pay > 0;

CREATE INDEX cash_register_by_date ON cash_register_entries(tenant_id, entry_date, id);

CREATE INDEX consumption_conventions_by_apartment
    ON consumption_conventions(tenant_id, apartment_id, utility_type_id, valid_from);

CREATE INDEX distribution_lines_by_invoice ON distribution_lines(invoice_id);

CREATE INDEX expense_categories_by_tenant ON expense_categories(tenant_id, display_order);

CREATE INDEX income_records_by_date ON income_records(tenant_id, income_date, id);

CREATE INDEX meter_reading_changes_by_meter ON meter_reading_changes(meter_id, changed_at);

CREATE INDEX meter_readings_by_period ON meter_readings(tenant_id, period_year, period_month);

CREATE INDEX meters_by_apartment ON meters(tenant_id, apartment_id, utility_type_id);

CREATE UNIQUE INDEX meters_serial_per_utility ON meters(tenant_id, utility_type_id, serial_number)
    WHERE serial_number IS NOT NULL;

CREATE INDEX penalties_by_apartment ON penalties(tenant_id, apartment_id, status);

CREATE INDEX person_declarations_by_apartment ON person_declarations(apartment_id, created_at);

CREATE INDEX person_declarations_by_month ON person_declarations(tenant_id, year, month);

CREATE INDEX person_import_history_by_tenant ON person_import_history(tenant_id, created_at);

CREATE INDEX provider_invoices_by_number ON provider_invoices(tenant_id, provider_id, invoice_number);

CREATE INDEX provider_invoices_by_period ON provider_invoices(tenant_id, period_year, period_month);

CREATE INDEX providers_by_tenant ON providers(tenant_id, name);

CREATE INDEX receipt_allocations_by_bill ON receipt_allocations(bill_id);

CREATE INDEX receipt_allocations_by_receipt ON receipt_allocations(receipt_id);

CREATE INDEX receipt_line_items_by_category ON receipt_line_items(category, receipt_id, amount);

CREATE INDEX receipt_line_items_by_receipt ON receipt_line_items(receipt_id);

CREATE INDEX receipts_by_apartment ON receipts(tenant_id, apartment_id);

CREATE INDEX receipts_by_date ON receipts(tenant_id, receipt_date, id);

CREATE INDEX receipts_by_key ON receipts(tenant_id, idempotency_key);

CREATE INDEX tenant_users_by_user ON tenant_users(user_id);

