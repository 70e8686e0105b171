import { foldText } from '../../core/text';
import { cashSearchText, type CashEntry, type CashEntryType, type CashSummary } from './cashbookTypes';

export interface CashBookRow {
  entry: CashEntry;
  /** The cash left after this operation, counted from the month's opening balance. */
  balanceBani: number;
}

/**
 * The balance after each operation. The service lists the newest first, so the walk starts from the end;
 * the rows come back in the service's order.
 */
export function runningBalances(entries: readonly CashEntry[], openingBani: number): CashBookRow[] {
  const oldestFirst: CashBookRow[] = [];
  let balance = openingBani;
  for (const entry of [...entries].reverse()) {
    balance += entry.type === 'income' ? entry.amountBani : -entry.amountBani;
    oldestFirst.push({ entry, balanceBani: balance });
  }
  return oldestFirst.reverse();
}

/** The closing card: the opening balance plus the month's receipts minus its payments, as the service counted them. */
export function closingBalance(openingBani: number, month: CashSummary): number {
  return openingBani + month.incomeBani - month.expenseBani;
}

export type CashTypeFilter = 'all' | CashEntryType;

export function filterCashRows(rows: readonly CashBookRow[], type: CashTypeFilter, search: string): CashBookRow[] {
  const needle = foldText(search.trim());
  return rows.filter(
    ({ entry }) => (type === 'all' || (entry.type === type && entry.amountBani !== 0)) && (needle === '' || cashSearchText(entry).includes(needle)),
  );
}

export function cashColumnTotals(rows: readonly CashBookRow[]): { incomeBani: number; expenseBani: number } {
  let incomeBani = 0;
  let expenseBani = 0;
  for (const { entry } of rows) {
    if (entry.type === 'income') incomeBani += entry.amountBani;
    else expenseBani += entry.amountBani;
  }
  return { incomeBani, expenseBani };
}

/** First and last day of a month as year-month-day. */
export function monthRange(year: number, month: number): { from: string; to: string } {
  const last = new Date(year, month, 0).getDate();
  const mm = String(month).padStart(2, '0');
  return { from: `${year}-${mm}-01`, to: `${year}-${mm}-${String(last).padStart(2, '0')}` };
}

/** The day before a year-month-day date, for the opening balance. */
export function dayBefore(iso: string): string {
  const [year, month, day] = iso.split('-').map(Number) as [number, number, number];
  const date = new Date(year, month - 1, day - 1);
  return localIso(date);
}

export function localIso(date: Date): string {
  return `${date.getFullYear()}-${String(date.getMonth() + 1).padStart(2, '0')}-${String(date.getDate()).padStart(2, '0')}`;
}
