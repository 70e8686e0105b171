import { describe, expect, it } from 'vitest';
import type { MonthExpense } from './distributionTypes';
import { expenseGap, monthFigures, type PreviewState } from './monthFigures';
import { aggregateSpread } from './spread';
import { monthExpense } from './testing/monthExpense';

const expense = (id: number, change: Partial<MonthExpense> = {}) => monthExpense(id, { distributed: 0, ...change });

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
