import { daysFromToday } from '../../core/dates';
import { toNumber } from '../../core/format';
import { pluralRo } from '../../core/plural';
import type { Tone } from '../../kit/tone';
import { billStatusLabel, billStatusTone } from '../bills/billRead';
import { toBani } from '../distribution/distributionTypes';
import { isObject } from '../../core/jsonValues';

type Raw = Record<string, unknown>;

function text(value: unknown): string {
  if (typeof value === 'string') return value;
  if (typeof value === 'number' && Number.isFinite(value)) return String(value);
  return '';
}

/** Half a ban: an amount at or under it is settled. */
const SETTLED_BANI = 0.5;

export function owes(bani: number): boolean {
  return bani > SETTLED_BANI;
}

/** The apartment's figures, money in bani. */
export interface HomeSummary {
  balance: number;
  credit: number;
  unpaid: number;
}

export function toHomeSummary(answer: unknown): HomeSummary {
  const raw = isObject(answer) ? answer : {};
  return {
    balance: toBani(raw.current_balance),
    credit: toBani(raw.current_credit),
    unpaid: Math.max(0, Math.round(toNumber(raw.unpaid_bills_count))),
  };
}

/** "payable_amount" already nets the credit; older answers only carry "amount_to_pay". */
function amountToPay(raw: Raw): number {
  const payable = raw.payable_amount;
  return toBani(payable == null || payable === '' ? raw.amount_to_pay : payable);
}

function periodLabelOf(raw: Raw): string {
  const period = isObject(raw.period) ? raw.period : {};
  return text(period.label) || '—';
}

export interface HomeBill {
  /** The id to open the breakdown with; null when the service sent none. */
  id: number | null;
  /** A stable key for the row even without an id. */
  key: string;
  periodLabel: string;
  dueDate: string | null;
  amount: number;
  status: string;
  processing: boolean;
}

export function toHomeBill(value: unknown): HomeBill {
  const raw = isObject(value) ? value : {};
  const id = toNumber(raw.id);
  const pending = isObject(raw.pending_payment) ? raw.pending_payment : null;
  return {
    id: id > 0 ? id : null,
    key: text(raw.id) || 'factura',
    periodLabel: periodLabelOf(raw),
    dueDate: text(raw.due_date) || null,
    amount: amountToPay(raw),
    status: text(raw.status) || 'generated',
    processing: pending !== null && text(pending.payment_id) !== '',
  };
}

/** A bill list answer: a bare list or the paged {data} envelope. */
export function toHomeBills(answer: unknown): HomeBill[] {
  const rows = Array.isArray(answer) ? answer : isObject(answer) && Array.isArray(answer.data) ? answer.data : [];
  return rows.map(toHomeBill);
}

export interface Pill {
  label: string;
  tone: Tone;
}

/** A running online payment outranks whatever status the bill still has. */
export function homeBillPill(bill: HomeBill): Pill {
  const key = bill.processing ? 'processing' : bill.status;
  return { label: billStatusLabel(key), tone: billStatusTone(key) };
}

/**
 * The earliest due date among bills still owing something; ISO dates compare as text. A carried-forward bill keeps
 * its old amount, but that rest is paid on the later list: its past due date would read as a debt already moved.
 */
export function earliestDue(bills: readonly HomeBill[]): string | null {
  let earliest: string | null = null;
  for (const bill of bills) {
    if (bill.dueDate === null || !owes(bill.amount) || bill.status === 'carried_forward') continue;
    const day = bill.dueDate.slice(0, 10);
    if (earliest === null || day < earliest) earliest = day;
  }
  return earliest;
}

export interface CardReading {
  value: string | number;
  tone: Tone;
  hint: string;
}

const days = (n: number) => `${n} ${pluralRo(n, 'zi', 'zile', 'de zile')}`;

/** The due card's hint for `days` from today to the due date (null: not a readable date). */
export function dueHint(daysLeft: number | null): { hint: string; tone: Tone } {
  if (daysLeft === null) return { hint: 'următoarea scadență', tone: 'neutral' };
  if (daysLeft < 0) return { hint: `restantă de ${days(-daysLeft)}`, tone: 'danger' };
  if (daysLeft === 0) return { hint: 'scade azi', tone: 'warn' };
  return { hint: `peste ${days(daysLeft)}`, tone: daysLeft <= 3 ? 'warn' : 'ok' };
}

export interface DueReading {
  date: string | null;
  hint: string;
  tone: Tone;
}

export function dueReading(bills: readonly HomeBill[], daysFrom: (iso: string) => number | null = daysFromToday): DueReading {
  const date = earliestDue(bills);
  if (date === null) return { date: null, hint: 'nicio scadență încă', tone: 'neutral' };
  return { date, ...dueHint(daysFrom(date)) };
}

export function balanceReading(summary: HomeSummary): { tone: Tone; hint: string } {
  return owes(summary.balance) ? { tone: 'danger', hint: 'de plătit' } : { tone: 'ok', hint: 'nu ai restanțe' };
}

export function unpaidReading(summary: HomeSummary): { tone: Tone; hint: string } {
  return summary.unpaid > 0 ? { tone: 'warn', hint: 'de rezolvat' } : { tone: 'ok', hint: 'totul e la zi' };
}

export function creditTone(summary: HomeSummary): Tone {
  return owes(summary.credit) ? 'ok' : 'neutral';
}

/** Nothing owed, nothing to spend and no list yet: the page greets a new resident instead of showing zeros. */
export function isFreshHome(summary: HomeSummary, bills: readonly HomeBill[] | null): boolean {
  return summary.balance === 0 && summary.credit === 0 && summary.unpaid === 0 && bills !== null && bills.length === 0;
}

export const HOME_BILL_COUNT = 5;

export interface BreakdownLine {
  key: string;
  name: string;
  amount: number;
}

/** One bill as its breakdown sheet reads it, money in bani. */
export interface BillBreakdown {
  periodLabel: string;
  amount: number;
  paid: number;
  brought: number;
  maintenanceArrears: number;
  fundsArrears: number;
  penaltiesArrears: number;
  lines: BreakdownLine[];
}

function lineName(line: Raw): string {
  const category = isObject(line.category) ? text(line.category.name) : '';
  return text(line.description) || text(line.category_name) || category || text(line.provider_name) || 'Cheltuială';
}

export function toBillBreakdown(answer: unknown): BillBreakdown {
  const raw = isObject(answer) ? answer : {};
  const period = isObject(raw.period) ? raw.period : {};
  const items = Array.isArray(raw.line_items) ? raw.line_items : [];
  return {
    periodLabel: text(period.label) || 'Luna aleasă',
    amount: amountToPay(raw),
    paid: toBani(raw.total_paid),
    brought: toBani(raw.balance_brought_forward),
    maintenanceArrears: toBani(raw.maintenance_arrears),
    fundsArrears: toBani(raw.funds_brought_forward),
    penaltiesArrears: toBani(raw.penalties_brought_forward),
    lines: items.map((item, index) => {
      const line = isObject(item) ? item : {};
      return { key: text(line.id) || `line-${index}`, name: lineName(line), amount: toBani(line.amount) };
    }),
  };
}

export interface BreakdownBlocks {
  /** The amount to pay, settled when nothing is owed. */
  amount: number;
  settled: boolean;
  /** "Din lunile trecute"; null when nothing was brought forward. */
  past: BreakdownLine[] | null;
  /** "Luna asta"; null without line items. */
  month: BreakdownLine[] | null;
  /** "Deja plătit", negated; null when nothing was paid. */
  paid: number | null;
}

export function breakdownBlocks(bill: BillBreakdown): BreakdownBlocks {
  let past: BreakdownLine[] | null = null;
  if (owes(bill.brought)) {
    // The maintenance line always shows, so a past block holding only penalties still says where the rest came from.
    past = [{ key: 'maintenance', name: 'Întreținere restantă', amount: bill.maintenanceArrears }];
    if (owes(bill.fundsArrears)) past.push({ key: 'funds', name: 'Fonduri restante', amount: bill.fundsArrears });
    if (owes(bill.penaltiesArrears)) past.push({ key: 'penalties', name: 'Penalizări restante', amount: bill.penaltiesArrears });
  }
  return {
    amount: bill.amount,
    settled: !owes(bill.amount),
    past,
    month: bill.lines.length > 0 ? bill.lines : null,
    paid: owes(bill.paid) ? -bill.paid : null,
  };
}
