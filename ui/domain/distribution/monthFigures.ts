import { countLabel } from '../../core/plural';
import { isZeroBani, type MonthExpense } from './distributionTypes';
import type { Spread } from './spread';

export type PreviewState =
  | { status: 'loading' }
  | { status: 'ready'; spread: Spread }
  | { status: 'unavailable' }
  | { status: 'error'; error: unknown };

/**
 * What of an invoice does not reach the apartments, in bani: the part its lines leave uncovered, else what the
 * preview could not allocate of the month's amount.
 */
export function expenseGap(expense: MonthExpense, preview: PreviewState | undefined): number {
  if (!isZeroBani(expense.remaining)) return expense.remaining;
  if (preview?.status === 'ready') return expense.monthly_amount - preview.spread.allocated;
  return 0;
}

export interface MonthFigures {
  count: number;
  computing: number;
  total: number;
  distributed: number;
  gap: number;
  withGap: number;
}

export function monthFigures(expenses: readonly MonthExpense[], previews: ReadonlyMap<number, PreviewState>): MonthFigures {
  let total = 0;
  let distributed = 0;
  let gap = 0;
  let withGap = 0;
  let computing = 0;
  for (const expense of expenses) {
    const preview = previews.get(expense.id);
    if (preview?.status === 'loading') computing += 1;
    total += expense.amount_total;
    distributed += expense.distributed;
    const own = expenseGap(expense, preview);
    gap += own;
    if (!isZeroBani(own)) withGap += 1;
  }
  return { count: expenses.length, computing, total, distributed, gap, withGap };
}

/** "3 linii · metode diferite", or the one method the lines share. */
export function linesMethodSummary(methods: readonly string[], label: (method: string) => string): string {
  const distinct = new Set(methods);
  const [only] = distinct;
  if (distinct.size === 1 && only !== undefined) return label(only);
  return `${countLabel(methods.length, 'linie', 'linii')} · metode diferite`;
}

export type StateFilter = 'all' | 'gap' | 'closed';

export const STATE_FILTER_OPTIONS: { value: StateFilter; label: string }[] = [
  { value: 'all', label: 'Toate cheltuielile' },
  { value: 'gap', label: 'Doar cu diferență' },
  { value: 'closed', label: 'Doar cele care se închid' },
];
