-- Receipts with their category lines and the bills they paid, the cash book, the association's own income and its
-- cash ceiling. Money in bani.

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
CREATE INDEX receipts_by_date ON receipts(tenant_id, receipt_date, id);
CREATE INDEX receipts_by_apartment ON receipts(tenant_id, apartment_id);
CREATE INDEX receipts_by_key ON receipts(tenant_id, idempotency_key);

CREATE TABLE receipt_line_items (
    id INTEGER PRIMARY KEY,
    receipt_id INTEGER NOT NULL REFERENCES receipts(id) ON DELETE CASCADE,
    category TEXT NOT NULL,
    amount INTEGER NOT NULL
);
CREATE INDEX receipt_line_items_by_receipt ON receipt_line_items(receipt_id);

-- What a receipt paid: a bill, or an advance when bill_id is null. Cancelling removes them.
CREATE TABLE receipt_allocations (
    id INTEGER PRIMARY KEY,
    receipt_id INTEGER NOT NULL REFERENCES receipts(id) ON DELETE CASCADE,
    bill_id INTEGER REFERENCES bills(id) ON DELETE SET NULL,
    amount INTEGER NOT NULL,
    -- The bill's status before the payment, restored when the receipt is cancelled.
    bill_status_before TEXT
);
CREATE INDEX receipt_allocations_by_receipt ON receipt_allocations(receipt_id);
CREATE INDEX receipt_allocations_by_bill ON receipt_allocations(bill_id);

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
CREATE INDEX cash_register_by_date ON cash_register_entries(tenant_id, entry_date, id);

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
CREATE INDEX income_records_by_date ON income_records(tenant_id, income_date, id);

-- The legal cash ceiling of the association's cash desk, in bani.
CREATE TABLE cash_settings (
    tenant_id INTEGER PRIMARY KEY REFERENCES tenants(id) ON DELETE CASCADE,
    cash_ceiling INTEGER NOT NULL DEFAULT 5000000,
    updated_at TEXT NOT NULL
);
