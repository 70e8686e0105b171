import { describe, expect, it } from 'vitest';
import type { MonthExpense } from './distributionTypes';
import { expenseGap, monthFigures, type PreviewState } from './monthFigures';
import { aggregateSpread } from './spread';

function expense(id: number, change: Partial<MonthExpense> = {}): MonthExpense {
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
    distributed: 0,
    remaining: 0,
    mode: 'category',
    lines: [],
    ...change,
  };
}

const ready = (allocated: number): PreviewState => ({
  status: 'ready',
  spread: aggregateSpread([{ allocated_amount: allocated, amounts: [] }]),
});

describe('the gap of an expense', () => {
  it.each<[string, Partial<MonthExpense>, PreviewState | undefined, number]>([
    ['a preview one ban short of the month amount', {}, ready(999.99), 1],
    ['a preview that allocates everything', {}, ready(1000), 0],
    ['lines that leave part of the invoice', { mode: 'lines', remaining: 2550 }, ready(974.5), 2550],
    ['a preview still loading', {}, { status: 'loading' }, 0],
    ['an invoice the service cannot preview', {}, { status: 'unavailable' }, 0],
  ])('%s', (_, change, preview, gap) => {
    expect(expenseGap(expense(1, change), preview)).toBe(gap);
  });

  it('adds up the month: totals, the gap and how many invoices do not close', () => {
    const expenses = [expense(1), expense(2, { mode: 'lines', distributed: 90000, remaining: 10000 }), expense(3)];
    const previews = new Map<number, PreviewState>([
      [1, ready(999.99)],
      [2, ready(900)],
      [3, { status: 'loading' }],
    ]);
    expect(monthFigures(expenses, previews)).toEqual({ count: 3, computing: 1, total: 300000, distributed: 90000, gap: 10001, withGap: 2 });
  });
});
