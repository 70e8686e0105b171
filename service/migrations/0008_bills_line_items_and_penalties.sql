-- The month's bills (one per apartment and month) with their line items, and the late-payment penalties that a
-- later bill brings in. Money in bani, quantities in thousandths, unit prices in ten-thousandths.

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
CREATE INDEX bills_by_period ON bills(tenant_id, period_year, period_month);
CREATE INDEX bills_by_apartment ON bills(tenant_id, apartment_id, period_year, period_month);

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
CREATE INDEX bill_line_items_by_bill ON bill_line_items(bill_id, sort_order);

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
CREATE INDEX penalties_by_apartment ON penalties(tenant_id, apartment_id, status);

-- The association's penalty rule: daily rate and cap in ten-thousandths of a percent, grace in whole days.
CREATE TABLE penalty_settings (
    tenant_id INTEGER PRIMARY KEY REFERENCES tenants(id) ON DELETE CASCADE,
    enabled INTEGER NOT NULL DEFAULT 1,
    daily_rate INTEGER NOT NULL DEFAULT 2000,
    grace_days INTEGER NOT NULL DEFAULT 30,
    cap INTEGER NOT NULL DEFAULT 1000000,
    updated_at TEXT NOT NULL
);

-- A previewed calculation: its token (kept as a digest) applies exactly these amounts, once, within 30 minutes.
CREATE TABLE penalty_previews (
    token_digest TEXT PRIMARY KEY,
    tenant_id INTEGER NOT NULL REFERENCES tenants(id) ON DELETE CASCADE,
    created_at INTEGER NOT NULL,
    -- One line per new penalty: bill id, amount, overdue amount, days late, rate.
    amounts TEXT NOT NULL,
    answer TEXT NOT NULL,
    used_at INTEGER
);
