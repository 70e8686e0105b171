-- The association's identity as its documents print it: fiscal code, registered address and the account shown to
-- payers. Texts, empty when unknown.

ALTER TABLE tenants ADD COLUMN fiscal_code TEXT NOT NULL DEFAULT '';
ALTER TABLE tenants ADD COLUMN address TEXT NOT NULL DEFAULT '';
ALTER TABLE tenants ADD COLUMN city TEXT NOT NULL DEFAULT '';
ALTER TABLE tenants ADD COLUMN county TEXT NOT NULL DEFAULT '';
ALTER TABLE tenants ADD COLUMN iban TEXT NOT NULL DEFAULT '';
ALTER TABLE tenants ADD COLUMN bank_name TEXT NOT NULL DEFAULT '';
