-- Money, quantities and tariffs become whole units instead of floating point: balances in bani, surfaces in
-- thousandths of m², shares of the common property and tariffs in ten-thousandths. Values keep their figures,
-- rounded half away from zero to the decimals now kept.
ALTER TABLE apartments ADD COLUMN surface_mp_units INTEGER NOT NULL DEFAULT 0;
ALTER TABLE apartments ADD COLUMN shares_units INTEGER NOT NULL DEFAULT 0;
ALTER TABLE apartments ADD COLUMN balance_units INTEGER NOT NULL DEFAULT 0;
UPDATE apartments SET
    surface_mp_units = CAST(ROUND(surface_mp * 1000) AS INTEGER),
    shares_units = CAST(ROUND(shares * 10000) AS INTEGER),
    balance_units = CAST(ROUND(balance * 100) AS INTEGER);
ALTER TABLE apartments DROP COLUMN surface_mp;
ALTER TABLE apartments DROP COLUMN shares;
ALTER TABLE apartments DROP COLUMN balance;
ALTER TABLE apartments RENAME COLUMN surface_mp_units TO surface_mp;
ALTER TABLE apartments RENAME COLUMN shares_units TO shares;
ALTER TABLE apartments RENAME COLUMN balance_units TO balance;

ALTER TABLE expense_categories ADD COLUMN tariff_units INTEGER;
UPDATE expense_categories SET tariff_units = CAST(ROUND(tariff * 10000) AS INTEGER);
ALTER TABLE expense_categories DROP COLUMN tariff;
ALTER TABLE expense_categories RENAME COLUMN tariff_units TO tariff;
