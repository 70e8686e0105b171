-- Suppliers and their invoices, the distribution lines an invoice is cut into, the apartments' parameters with
-- their validity, and the sections and groups that lines are distributed over. Money in bani, parameter values in
-- ten-thousandths.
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
CREATE INDEX providers_by_tenant ON providers(tenant_id, name);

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
CREATE INDEX provider_invoices_by_period ON provider_invoices(tenant_id, period_year, period_month);
CREATE INDEX provider_invoices_by_number ON provider_invoices(tenant_id, provider_id, invoice_number);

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
CREATE INDEX distribution_lines_by_invoice ON distribution_lines(invoice_id);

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
CREATE INDEX apartment_parameters_by_tenant ON apartment_parameters(tenant_id, valid_from);

CREATE TABLE apartment_groups (
    id INTEGER PRIMARY KEY,
    tenant_id INTEGER NOT NULL REFERENCES tenants(id) ON DELETE CASCADE,
    name TEXT NOT NULL,
    kind TEXT NOT NULL DEFAULT 'group',
    sort_order INTEGER NOT NULL DEFAULT 0,
    created_at TEXT NOT NULL,
    updated_at TEXT NOT NULL
);

CREATE TABLE apartment_group_members (
    group_id INTEGER NOT NULL REFERENCES apartment_groups(id) ON DELETE CASCADE,
    apartment_id INTEGER NOT NULL REFERENCES apartments(id),
    PRIMARY KEY (group_id, apartment_id)
);
