import { describe, expect, it } from 'vitest';
import { toMonthExpense } from './distributionTypes';
import { expensePreviewRequests } from './previewRequests';

const period = { year: 2026, month: 11 };
const base = {
  id: 7,
  category_id: 3,
  category_method: 'per_person',
  monthly_amount: 3000,
  amount_total: 9000,
  remaining: 0,
  mode: 'category',
  lines: [],
};

describe('the preview requests of an expense', () => {
  it('previews a whole invoice on its column for the month amount, naming the invoice', () => {
    expect(expensePreviewRequests(toMonthExpense(base), period)).toEqual([
      { category_id: 3, amount: 3000, scope_type: 'association', method: 'per_person', period_year: 2026, period_month: 11, provider_invoice_id: 7 },
    ]);
  });

  it('sends one request per line with only the area fields it uses, and does not name the invoice', () => {
    const lines = [
      { id: 1, category_id: 3, amount: 100.5, scope_type: 'staircase', scope_id: 4, method: 'per_apartment', scope_apartment_ids: [] },
      { id: 2, category_id: 3, amount: 20, scope_type: 'apartments', method: 'manual', scope_apartment_ids: [5, 6], manual_amounts: { 5: 12.5, 6: 7.5 } },
    ];
    const requests = expensePreviewRequests(toMonthExpense({ ...base, mode: 'lines', lines }), period) ?? [];
    expect(requests).toHaveLength(2);
    expect(requests[0]).toMatchObject({ amount: 100.5, scope_type: 'staircase', scope_id: 4 });
    expect(requests[0]).not.toHaveProperty('scope_apartment_ids');
    expect(requests[1]).toMatchObject({ scope_apartment_ids: [5, 6], manual_amounts: { 5: 12.5, 6: 7.5 } });
    expect(requests.some((request) => 'provider_invoice_id' in request)).toBe(false);
  });

  it.each([
    ['no column', { category_id: null }],
    ['a method the service does not know', { category_method: 'per_area' }],
    ['lines mode without lines', { mode: 'lines' }],
    ['a line with an unknown method', { mode: 'lines', lines: [{ id: 1, category_id: 3, amount: 1, method: 'odd' }] }],
  ])('cannot preview an invoice with %s', (_, change) => {
    expect(expensePreviewRequests(toMonthExpense({ ...base, ...change }), period)).toBeNull();
  });
});
