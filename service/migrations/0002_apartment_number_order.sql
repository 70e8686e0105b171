-- The apartment list's default order, so that a page is read in order instead of sorted per request.
CREATE INDEX apartments_in_number_order
    ON apartments(tenant_id, building_id, staircase_id, CAST(number AS INTEGER), number);
