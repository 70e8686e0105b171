import { daysFromToday, monthName, periodShort } from '../../core/dates';
import { countLabel, pluralRo } from '../../core/plural';
import { foldText } from '../../core/text';
import type { Tone } from '../../kit/tone';
import type { ProviderInvoice } from './invoiceTypes';

export type PaymentState = 'unpaid' | 'partial' | 'paid' | 'cancelled';

export const PAYMENT_STATE_LABELS: Readonly<Record<PaymentState, string>> = {
  unpaid: 'Neplătită',
  partial: 'Parțial plătită',
  paid: 'Plătită',
  cancelled: 'Anulată',
};

export const WORKFLOW_LABELS: Readonly<Record<string, string>> = {
  pending: 'În așteptare',
  approved: 'Aprobată',
  processed: 'Procesată',
  overdue: 'Marcată restantă',
};

export interface InvoiceRow {
  invoice: ProviderInvoice;
  restBani: number;
  state: PaymentState;
  /** Days from today to the due date; null without one. */
  dueInDays: number | null;
  overdue: boolean;
  label: string;
  tone: Tone;
  period: string;
  search: string;
}

/** Whole bani, so "not above half a ban" is simply "not above zero". */
export function paymentState(invoice: Pick<ProviderInvoice, 'status' | 'totalBani' | 'paidBani'>): PaymentState {
  if (invoice.status === 'cancelled') return 'cancelled';
  if (invoice.totalBani - invoice.paidBani <= 0) return 'paid';
  return invoice.paidBani > 0 ? 'partial' : 'unpaid';
}

function dayMonth(iso: string): string {
  const [, month, day] = iso.slice(0, 10).split('-');
  return `${day}.${month}`;
}

export function toInvoiceRow(invoice: ProviderInvoice, dueIn: (iso: string | null) => number | null = daysFromToday): InvoiceRow {
  const state = paymentState(invoice);
  const dueInDays = dueIn(invoice.dueDate);
  const settled = state === 'paid' || state === 'cancelled';
  const overdue = dueInDays !== null && dueInDays < 0 && !settled;
  let label: string = PAYMENT_STATE_LABELS[state];
  let tone: Tone = state === 'paid' ? 'ok' : state === 'partial' ? 'warn' : 'neutral';
  if (invoice.awaitingConfirmation && !settled) {
    label = `Trimisă, neconfirmată · ${invoice.awaitingDays ?? 0} z`;
    tone = 'warn';
  } else if (overdue) {
    label = 'Restantă';
    tone = 'danger';
  } else if (state === 'paid' && invoice.paidAt) {
    label = `Achitată ${dayMonth(invoice.paidAt)}`;
  }
  return {
    invoice,
    restBani: invoice.totalBani - invoice.paidBani,
    state,
    dueInDays,
    overdue,
    label,
    tone,
    period: invoice.year && invoice.month ? periodShort(invoice.year, invoice.month) : '—',
    search: foldText(`${invoice.number} ${invoice.providerName} ${invoice.categoryName}`),
  };
}

export interface InvoiceFilters {
  state: PaymentState | '';
  search: string;
}

export const NO_INVOICE_FILTERS: InvoiceFilters = { state: '', search: '' };

export function activeInvoiceFilters(filters: InvoiceFilters): number {
  return (filters.state === '' ? 0 : 1) + (filters.search.trim() === '' ? 0 : 1);
}

/** Every word of the query must occur in the row's folded text. */
export function filterInvoiceRows(rows: readonly InvoiceRow[], filters: InvoiceFilters): InvoiceRow[] {
  const words = foldText(filters.search).split(/\s+/).filter(Boolean);
  return rows.filter(
    (row) => (filters.state === '' || row.state === filters.state) && words.every((word) => row.search.includes(word)),
  );
}

export interface InvoiceTotals {
  totalBani: number;
  paidBani: number;
  restBani: number;
  overdueCount: number;
  overdueRestBani: number;
}

/** The cards' figures; cancelled invoices count nowhere. */
export function invoiceTotals(rows: readonly InvoiceRow[]): InvoiceTotals {
  const totals: InvoiceTotals = { totalBani: 0, paidBani: 0, restBani: 0, overdueCount: 0, overdueRestBani: 0 };
  for (const row of rows) {
    if (row.state === 'cancelled') continue;
    totals.totalBani += row.invoice.totalBani;
    totals.paidBani += row.invoice.paidBani;
    if (row.restBani > 0) totals.restBani += row.restBani;
    if (row.overdue) {
      totals.overdueCount += 1;
      totals.overdueRestBani += Math.max(0, row.restBani);
    }
  }
  return totals;
}

/** The list's period: no year is every period, a year without a month is the whole year. */
export interface ListPeriod {
  year: number | null;
  month: number | null;
}

export function listPeriodLabel(period: ListPeriod): string {
  if (period.year === null) return 'Toate perioadele';
  if (period.month === null) return `Anul ${period.year}`;
  return `${monthName(period.month)} ${period.year}`;
}

/** "[" and "]": a month step, a year step for a whole year, and from "all periods" a step around today's month. */
export function stepListPeriod(period: ListPeriod, step: -1 | 1, today: Date = new Date()): ListPeriod {
  if (period.year === null) {
    const index = today.getFullYear() * 12 + today.getMonth() + step;
    return { year: Math.floor(index / 12), month: (index % 12) + 1 };
  }
  if (period.month === null) return { year: period.year + step, month: null };
  const index = period.year * 12 + period.month - 1 + step;
  return { year: Math.floor(index / 12), month: (index % 12) + 1 };
}

/** Years of the loaded invoices, this year and the two before, and the chosen one, newest first. */
export function yearChoices(rows: readonly InvoiceRow[], chosen: number | null, today: Date = new Date()): number[] {
  const current = today.getFullYear();
  const years = new Set<number>([current, current - 1, current - 2]);
  for (const row of rows) if (row.invoice.year) years.add(row.invoice.year);
  if (chosen !== null) years.add(chosen);
  return [...years].sort((a, b) => b - a);
}

/** The words under the cards: over what the figures were computed. */
export function totalsScope(period: ListPeriod, filtered: boolean): string {
  const scope = period.year === null ? 'din toate perioadele' : `din ${listPeriodLabel(period).toLowerCase()}`;
  return filtered ? `peste rândurile afișate acum ${scope}` : `peste toate facturile ${scope}`;
}

export const invoiceCount = (n: number) => countLabel(n, 'factură', 'facturi');
export const invoiceUnit = (n: number) => pluralRo(n, 'factură', 'facturi', 'de facturi');
export const loadedInvoices = (n: number) =>
  `${n} ${pluralRo(n, 'factură încărcată', 'facturi încărcate', 'de facturi încărcate')}`;
