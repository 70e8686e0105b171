import type { MonthExpense } from '../distributionTypes';

/** A month's invoice of 1,000 lei, distributed by category per person and fully spread, unless `change` says otherwise. */
export function monthExpense(id: number, change: Partial<MonthExpense> = {}): MonthExpense {
  return {
    id,
    invoice_number: `F${id}`,
    provider_name: 'Furnizor',
    issue_date: '2026-11-02',
    due_date: null,
    category_id: 1,
    category_name: 'Apă rece',
    category_method: 'per_person',
    is_multi_month: false,
    monthly_amount: 100000,
    amount_total: 100000,
    distributed: 100000,
    remaining: 0,
    mode: 'category',
    lines: [],
    ...change,
  };
}
