import { periodLabel } from '../../core/dates';
import { toNumber } from '../../core/format';
import type { Tone } from '../../kit/tone';
import { toBani } from '../distribution/distributionTypes';
import { isObject } from '../../core/jsonValues';

export type BillStatus =
  | 'generated'
  | 'sent'
  | 'open'
  | 'partial'
  | 'partially_paid'
  | 'overdue'
  | 'paid'
  | 'carried_forward'
  | 'cancelled'
  | 'processing';

export const BILL_STATUS_LABELS: Readonly<Record<BillStatus, string>> = {
  generated: 'Generată',
  sent: 'Trimisă',
  open: 'Deschisă',
  partial: 'Parțial plătită',
  partially_paid: 'Parțial plătită',
  overdue: 'Restantă',
  paid: 'Plătită',
  carried_forward: 'Reportată',
  cancelled: 'Anulată',
  processing: 'Plată în procesare',
};

/** The tone of a bill's status pill where a resident reads it; an unknown status stays neutral. */
export const BILL_STATUS_TONES: Readonly<Record<BillStatus, Tone>> = {
  generated: 'neutral',
  sent: 'info',
  open: 'neutral',
  partial: 'warn',
  partially_paid: 'warn',
  overdue: 'danger',
  paid: 'ok',
  carried_forward: 'neutral',
  cancelled: 'neutral',
  processing: 'info',
};

export function billStatusTone(status: string): Tone {
  return (BILL_STATUS_TONES as Record<string, Tone>)[status] ?? 'neutral';
}

const COLLECTABLE: ReadonlySet<string> = new Set(['generated', 'sent', 'open', 'partial', 'partially_paid', 'overdue']);

export const STATUS_FILTER: readonly BillStatus[] = ['generated', 'sent', 'partially_paid', 'overdue', 'paid', 'carried_forward'];

export function isCollectable(status: string): boolean {
  return COLLECTABLE.has(status);
}

/** An unknown status is shown by its key rather than hidden. */
export function billStatusLabel(status: string): string {
  return (BILL_STATUS_LABELS as Record<string, string>)[status] ?? status;
}

export interface BillApartment {
  id: number | null;
  number: string;
  building: string;
  staircase: string;
  type: string;
}

export interface BillLine {
  id: number | string;
  description: string;
  amount: number;
  categoryName: string;
  unit: string;
  quantity: string | null;
  unitPrice: string | null;
  sortOrder: number;
  method: string;
  invoiceTotal: number | null;
  invoiceNumber: string;
  providerName: string;
  documentUrl: string;
}

export interface PendingPayment {
  paymentId: string;
  amount: number;
  startedAt: string;
}

/** A bill as read, with every amount in whole bani. */
export interface Bill {
  id: number;
  year: number;
  month: number;
  periodLabel: string;
  apartment: BillApartment | null;
  issueDate: string;
  dueDate: string;
  totalAmount: number;
  repairFund: number;
  rollingFund: number;
  brought: number;
  penalties: number;
  totalDue: number;
  totalPaid: number;
  credit: number;
  amountToPay: number;
  payable: number;
  superseded: { id: number; periodLabel: string } | null;
  status: string;
  pending: PendingPayment | null;
  pdfUrl: string;
  lines: BillLine[] | null;
}

type Raw = Record<string, unknown>;

function text(value: unknown, fallback = ''): string {
  if (typeof value === 'string') return value;
  if (typeof value === 'number' && Number.isFinite(value)) return String(value);
  return fallback;
}

function optionalText(value: unknown): string | null {
  const out = text(value);
  return out === '' ? null : out;
}

function periodOf(raw: Raw): { year: number; month: number; label: string } {
  const period = isObject(raw.period) ? raw.period : {};
  const year = Math.trunc(toNumber(period.year ?? raw.period_year));
  const month = Math.trunc(toNumber(period.month ?? raw.period_month));
  const label = text(period.label) || (month >= 1 && month <= 12 ? periodLabel(year, month) : '');
  return { year, month, label };
}

function apartmentOf(value: unknown): BillApartment | null {
  if (!isObject(value)) return null;
  const id = toNumber(value.id);
  return {
    id: id > 0 ? id : null,
    number: text(value.number) || '—',
    building: text(value.building),
    staircase: text(value.staircase),
    type: text(value.type),
  };
}

function lineOf(raw: unknown, index: number): BillLine {
  const line = isObject(raw) ? raw : {};
  const category = isObject(line.category) ? line.category : {};
  const invoiceTotal = line.total_invoice_amount;
  return {
    id: typeof line.id === 'number' || typeof line.id === 'string' ? line.id : `line-${index}`,
    description: text(line.description) || '—',
    amount: toBani(line.amount),
    categoryName: text(category.name) || text(line.category_name),
    unit: text(line.unit),
    quantity: optionalText(line.quantity),
    unitPrice: optionalText(line.unit_price),
    sortOrder: toNumber(line.sort_order),
    method: text(line.distribution_method),
    invoiceTotal: invoiceTotal == null || invoiceTotal === '' ? null : toBani(invoiceTotal),
    invoiceNumber: text(line.invoice_number),
    providerName: text(line.provider_name),
    documentUrl: text(line.document_url),
  };
}

function linesOf(raw: Raw): BillLine[] | null {
  const list = Array.isArray(raw.line_items) ? raw.line_items : Array.isArray(raw.bill_line_items) ? raw.bill_line_items : null;
  if (list === null) return null;
  return list.map(lineOf).sort((a, b) => a.sortOrder - b.sortOrder);
}

function supersededOf(value: unknown): Bill['superseded'] {
  if (!isObject(value)) return null;
  const period = periodOf(value);
  return { id: toNumber(value.id), periodLabel: period.label };
}

function pendingOf(value: unknown): PendingPayment | null {
  if (!isObject(value)) return null;
  return { paymentId: text(value.payment_id), amount: toBani(value.amount), startedAt: text(value.started_at) };
}

/** One bill of a list or of its detail answer; missing amounts count as zero. */
export function toBill(value: unknown): Bill {
  const raw = isObject(value) ? value : {};
  const period = periodOf(raw);
  const totalDue = toBani(raw.total_due);
  const totalPaid = toBani(raw.total_paid);
  // Computed in bani, so the rest is exact whatever the decimals the service sent.
  const amountToPay = raw.amount_to_pay == null || raw.amount_to_pay === '' ? Math.max(0, totalDue - totalPaid) : toBani(raw.amount_to_pay);
  const payable = raw.payable_amount == null || raw.payable_amount === '' ? amountToPay : toBani(raw.payable_amount);
  return {
    id: toNumber(raw.id),
    year: period.year,
    month: period.month,
    periodLabel: period.label,
    apartment: apartmentOf(raw.apartment),
    issueDate: text(raw.issue_date),
    dueDate: text(raw.due_date),
    totalAmount: toBani(raw.total_amount),
    repairFund: toBani(raw.repair_fund),
    rollingFund: toBani(raw.rolling_fund),
    brought: toBani(raw.balance_brought_forward),
    penalties: toBani(raw.penalties),
    totalDue,
    totalPaid,
    credit: toBani(raw.credit_balance),
    amountToPay,
    payable,
    superseded: supersededOf(raw.superseded_by),
    status: text(raw.status) || 'generated',
    pending: pendingOf(raw.pending_payment),
    pdfUrl: text(raw.pdf_url),
    lines: linesOf(raw),
  };
}

export const METHOD_LABELS: Readonly<Record<string, string>> = {
  per_apartment: 'pe apartament',
  per_person: 'pe persoană',
  per_quota: 'pe cotă-parte',
  per_shares: 'pe suprafață (mp)',
  per_consumption: 'pe consum (contor)',
  per_meter_count: 'pe număr de contoare',
  per_parameter: 'proporțional cu un parametru',
  manual: 'sume manuale',
  passthrough: 'repartizat integral',
  per_consumption_difference: 'diferență, pe consum',
  per_consumption_distributor_difference: 'diferență distribuitor',
  per_person_difference: 'diferență pe persoană',
};
