-- What the association's panel adds up on every computation, reachable without reading every bill and receipt line.

-- Only the bills still owed, by apartment: the outstanding total and the debtors' count read this alone.
CREATE INDEX bills_owing ON bills(tenant_id, apartment_id, amount_to_pay)
    WHERE superseded_by_id IS NULL AND amount_to_pay > 0;

-- Fund lines are few beside the maintenance ones: the fund balances start from them.
CREATE INDEX receipt_line_items_by_category ON receipt_line_items(category, receipt_id, amount);
