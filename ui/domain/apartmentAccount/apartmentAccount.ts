import { ApiClient } from '../../core/ApiClient';
import { monthName } from '../../core/dates';
import { toNumber } from '../../core/format';
import { pluralRo } from '../../core/plural';

export interface FundMovement {
  date: string;
  contribution: boolean;
  receiptNumber: string | null;
  amount: number;
}

export interface FundShare {
  label: string;
  contributed: number;
  withdrawn: number;
  balance: number;
  movements: FundMovement[];
}

export interface MonthComponents {
  maintenance: number;
  arrears: number;
  penalties: number;
  repairFund: number;
  rollingFund: number;
}

export interface MonthBilled {
  period: string;
  components: MonthComponents;
  due: number;
  paid: number;
  remaining: number;
}

export interface AppliedShare {
  period: string;
  amount: number;
}

export interface UnitPayment {
  date: string;
  amount: number;
  refunded: number;
  method: string;
  receiptNumber: string | null;
  appliedTo: AppliedShare[];
  advance: number;
}

export interface PaymentsOverview {
  totals: { paid: number; outstanding: number; advance: number; billed: number; inFunds: number };
  funds: FundShare[];
  months: MonthBilled[];
  payments: UnitPayment[];
}

export interface LedgerEntry {
  date: string;
  description: string;
  debit: number;
  credit: number;
  balance: number;
}

export interface Ledger {
  opening: number;
  closing: number;
  /** Oldest first, as the service sends them. */
  entries: LedgerEntry[];
}

const MOVEMENTS_SHOWN = 4;
export const LEDGER_STEP = 40;
/** Amounts below half a ban are zero for display. */
const CRUMB = 0.005;

function record(value: unknown): Record<string, unknown> {
  return value !== null && typeof value === 'object' ? (value as Record<string, unknown>) : {};
}

function list(value: unknown): Record<string, unknown>[] {
  return Array.isArray(value) ? value.map(record) : [];
}

function textOrNull(value: unknown): string | null {
  if (typeof value === 'number') return String(value);
  return typeof value === 'string' && value.trim() !== '' ? value : null;
}

export function toPaymentsOverview(answer: unknown): PaymentsOverview {
  const body = record(answer);
  const totals = record(body.totals);
  return {
    totals: {
      paid: toNumber(totals.paid),
      outstanding: toNumber(totals.outstanding),
      advance: toNumber(totals.advance),
      billed: toNumber(totals.billed),
      inFunds: toNumber(totals.in_funds),
    },
    funds: list(body.funds).map((fund) => ({
      label: textOrNull(fund.label) ?? '—',
      contributed: toNumber(fund.contributed),
      withdrawn: toNumber(fund.withdrawn),
      balance: toNumber(fund.balance),
      movements: list(fund.movements)
        .slice(0, MOVEMENTS_SHOWN)
        .map((movement) => ({
          date: textOrNull(movement.date) ?? '',
          contribution: movement.type === 'contribution',
          receiptNumber: textOrNull(movement.receipt_number),
          amount: toNumber(movement.amount),
        })),
    })),
    months: list(body.months).map((month) => {
      const components = record(month.components);
      return {
        period: textOrNull(month.period) ?? '',
        components: {
          maintenance: toNumber(components.intretinere),
          arrears: toNumber(components.restanta),
          penalties: toNumber(components.penalitati),
          repairFund: toNumber(components.fond_reparatii),
          rollingFund: toNumber(components.fond_rulment),
        },
        due: toNumber(month.due),
        paid: toNumber(month.paid),
        remaining: toNumber(month.remaining),
      };
    }),
    payments: list(body.payments).map((payment) => ({
      date: textOrNull(payment.date) ?? '',
      amount: toNumber(payment.amount),
      refunded: toNumber(payment.refunded),
      method: textOrNull(payment.method_label) ?? '—',
      receiptNumber: textOrNull(payment.receipt_number),
      appliedTo: list(payment.applied_to).map((share) => ({ period: textOrNull(share.period) ?? '', amount: toNumber(share.amount) })),
      advance: toNumber(payment.advance),
    })),
  };
}

export function toLedger(answer: unknown): Ledger {
  const body = record(answer);
  return {
    opening: toNumber(body.opening_balance),
    closing: toNumber(body.closing_balance),
    entries: list(body.entries).map((entry) => ({
      date: textOrNull(entry.date) ?? '',
      description: textOrNull(entry.description) ?? '',
      debit: toNumber(entry.debit),
      credit: toNumber(entry.credit),
      balance: toNumber(entry.balance),
    })),
  };
}

/** "Martie 2026" from "2026-03"; other text unchanged. */
export function monthLabel(period: string): string {
  const match = /^(\d{4})-(\d{2})/.exec(period);
  return match ? `${monthName(Number(match[2]))} ${match[1]}` : period;
}

/** Debit and credit cells stay blank for crumbs. */
export function shownAmount(value: number): boolean {
  return value > CRUMB;
}

export function showsOpening(opening: number): boolean {
  return Math.abs(opening) >= CRUMB;
}

/** The newest `shown` entries, newest first. */
export function visibleEntries(entries: readonly LedgerEntry[], shown: number): LedgerEntry[] {
  return entries.slice(Math.max(0, entries.length - shown)).reverse();
}

/** The "show more" button's text, or null once everything is shown. */
export function moreEntriesLabel(total: number, shown: number): string | null {
  const hidden = Math.max(0, total - shown);
  if (hidden === 0) return null;
  const words = pluralRo(hidden, 'intrare mai veche', 'intrări mai vechi', 'de intrări mai vechi');
  return `Arată încă ${Math.min(hidden, LEDGER_STEP)} din ${hidden} ${words}`;
}

export async function loadPaymentsOverview(apartmentId: number, signal?: AbortSignal): Promise<PaymentsOverview> {
  return toPaymentsOverview(await ApiClient.get<unknown>(`/apartments/${apartmentId}/payments-overview`, undefined, signal));
}

export async function loadLedger(apartmentId: number, signal?: AbortSignal): Promise<Ledger> {
  return toLedger(await ApiClient.get<unknown>(`/apartments/${apartmentId}/ledger`, undefined, signal));
}
