import { monthShort } from '../../core/dates';
import { toNumber } from '../../core/format';
import { count, list, record, text } from './dashboardRead';

export interface CashflowMonth {
  label: string;
  billed: number;
  collected: number;
  expenses: number;
  collectionRate: number;
}

export interface Cashflow {
  series: CashflowMonth[];
  /** Only methods that brought money, largest first. */
  paymentMethods: { method: string; amount: number }[];
  digitalShare: number;
  totals: { billed: number; collected: number; expenses: number };
}

export interface ExpenseCategoryTotal {
  id: string;
  name: string;
  total: number;
  share: number;
}

export interface ExpenseAnalysis {
  year: number;
  categories: ExpenseCategoryTotal[];
  total: number;
  previousYearTotal: number;
  yoyChange: number | null;
}

export interface TopDebtor {
  apartmentId: string;
  number: string;
  amount: number;
  months: number;
  oldestDays: number;
}

export interface DebtorAnalysis {
  totalOutstanding: number;
  debtorCount: number;
  aging: { bucket: string; amount: number; share: number }[];
  topDebtors: TopDebtor[];
  trend: number[];
}

/** "ian. 25" for a real month; the service's own label otherwise. */
export function seriesLabel(raw: Record<string, unknown>): string {
  const month = Number(raw.month);
  const year = Math.trunc(toNumber(raw.year));
  if (Number.isInteger(month) && month >= 1 && month <= 12) return `${monthShort(month)} ${String(year).slice(-2).padStart(2, '0')}`;
  return text(raw.label);
}

export function readCashflow(raw: unknown): Cashflow {
  const answer = record(raw);
  const totals = record(answer.totals);
  return {
    series: list(answer.series).map((item) => {
      const month = record(item);
      return {
        label: seriesLabel(month),
        billed: toNumber(month.billed),
        collected: toNumber(month.collected),
        expenses: toNumber(month.expenses),
        collectionRate: toNumber(month.collection_rate),
      };
    }),
    paymentMethods: Object.entries(record(answer.payment_methods))
      .map(([method, amount]) => ({ method, amount: toNumber(amount) }))
      .filter((entry) => entry.amount > 0)
      .sort((a, b) => b.amount - a.amount),
    digitalShare: toNumber(answer.digital_share),
    totals: { billed: toNumber(totals.billed), collected: toNumber(totals.collected), expenses: toNumber(totals.expenses) },
  };
}

export function readExpenses(raw: unknown, today: Date = new Date()): ExpenseAnalysis {
  const answer = record(raw);
  const year = Math.trunc(toNumber(answer.year));
  return {
    year: year > 0 ? year : today.getFullYear(),
    categories: list(answer.categories)
      .map((item) => {
        const category = record(item);
        return { id: text(category.id), name: text(category.name, 'Fără categorie'), total: toNumber(category.total), share: toNumber(category.share) };
      })
      .filter((category) => category.total > 0),
    total: toNumber(answer.total),
    previousYearTotal: toNumber(answer.previous_year_total),
    yoyChange: answer.yoy_change === null || answer.yoy_change === undefined || answer.yoy_change === '' ? null : toNumber(answer.yoy_change),
  };
}

export function readDebtors(raw: unknown): DebtorAnalysis {
  const answer = record(raw);
  return {
    totalOutstanding: toNumber(answer.total_outstanding),
    debtorCount: count(answer.debtor_count),
    aging: list(answer.aging).map((item) => {
      const bucket = record(item);
      return { bucket: text(bucket.bucket), amount: toNumber(bucket.amount), share: toNumber(bucket.share) };
    }),
    topDebtors: list(answer.top_debtors).map((item) => {
      const debtor = record(item);
      return {
        apartmentId: text(debtor.apartment_id),
        number: text(debtor.number),
        amount: toNumber(debtor.amount),
        months: count(debtor.months),
        oldestDays: count(debtor.oldest_days),
      };
    }),
    trend: list(answer.trend).map((item) => toNumber(record(item).outstanding)),
  };
}

/** Whether every month of the year is empty, so the chart would only draw a baseline. */
export function isQuietYear(cashflow: Cashflow): boolean {
  return cashflow.series.every((month) => month.billed === 0 && month.collected === 0);
}

export type Trend = 'up' | 'down' | 'flat';

/** Outstanding debt moving by more than 2 % either way; fewer than two points say nothing. */
export function debtTrend(points: readonly number[]): Trend | null {
  if (points.length < 2) return null;
  const first = points[0] ?? 0;
  const last = points[points.length - 1] ?? 0;
  const margin = Math.abs(first) * 0.02;
  if (last > first + margin) return 'up';
  if (last < first - margin) return 'down';
  return 'flat';
}

/** The first `shown` entries, and the rest summed in one line. */
export function headAndRest<T>(entries: readonly T[], shown: number, amount: (entry: T) => number): { head: T[]; rest: { count: number; amount: number } | null } {
  const head = entries.slice(0, shown);
  const tail = entries.slice(shown);
  if (tail.length === 0) return { head, rest: null };
  // Summed in bani so a long tail does not gather floating-point dust.
  const bani = tail.reduce((sum, entry) => sum + Math.round(amount(entry) * 100), 0);
  return { head, rest: { count: tail.length, amount: bani / 100 } };
}
