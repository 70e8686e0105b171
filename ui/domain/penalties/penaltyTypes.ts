import { toNumber } from '../../core/format';
import type { Tone } from '../../kit/tone';

export type PenaltyStatus = 'calculated' | 'applied' | 'paid' | 'cancelled' | 'exempted' | 'unknown';

export interface Penalty {
  id: number;
  apartment: string;
  apartmentId: number | null;
  status: PenaltyStatus;
  period: string;
  amount: number;
  applied: number;
  overdue: number;
  daysOverdue: number;
  dailyRate: number | null;
  calculatedAt: string | null;
}

export interface PenaltySummary {
  totalCount: number;
  totalAmount: number;
  overdueTotal: number;
  activeCount: number;
  activeAmount: number;
  waivedCount: number;
  waivedAmount: number;
}

export const DASH = '—';

const STATUS_OF: Record<string, PenaltyStatus> = {
  calculated: 'calculated',
  active: 'applied',
  applied: 'applied',
  paid: 'paid',
  cancelled: 'cancelled',
  canceled: 'cancelled',
  void: 'cancelled',
  waived: 'exempted',
  exempted: 'exempted',
};

export function penaltyStatus(value: unknown): PenaltyStatus {
  return typeof value === 'string' && Object.prototype.hasOwnProperty.call(STATUS_OF, value) ? (STATUS_OF[value] as PenaltyStatus) : 'unknown';
}

export const STATUS_LOOK: Record<PenaltyStatus, { label: string; tone: Tone }> = {
  calculated: { label: 'Calculată', tone: 'info' },
  applied: { label: 'Aplicată', tone: 'ok' },
  paid: { label: 'Aplicată', tone: 'ok' },
  cancelled: { label: 'Anulată', tone: 'danger' },
  exempted: { label: 'Scutită', tone: 'neutral' },
  unknown: { label: 'Neclasificată', tone: 'warn' },
};

/** Penalties already waived or paid cannot be waived again. */
export function canWaive(penalty: Penalty): boolean {
  return penalty.status !== 'exempted' && penalty.status !== 'paid';
}

function text(value: unknown): string | null {
  if (typeof value === 'number') return String(value);
  return typeof value === 'string' && value.trim() !== '' ? value : null;
}

function numberOrNull(value: unknown): number | null {
  return value === null || value === undefined || value === '' ? null : toNumber(value);
}

/** One listed penalty; rows without an id cannot be acted on and are dropped. */
export function toPenalty(raw: unknown): Penalty | null {
  if (raw === null || typeof raw !== 'object') return null;
  const row = raw as Record<string, unknown>;
  if (row.id === null || row.id === undefined || row.id === '') return null;
  const status = penaltyStatus(row.status);
  const amount = toNumber(row.amount);
  return {
    id: toNumber(row.id),
    apartment: text(row.apartment_number) ?? text(row.apartment) ?? DASH,
    apartmentId: numberOrNull(row.apartment_id),
    status,
    period: text(row.bill_period) ?? text(row.period) ?? DASH,
    amount,
    applied: status === 'applied' || status === 'paid' ? amount : 0,
    overdue: toNumber(row.overdue_amount),
    daysOverdue: Math.round(toNumber(row.days_overdue)),
    dailyRate: numberOrNull(row.penalty_rate_percent ?? row.penalty_rate),
    calculatedAt: text(row.calculated_at) ?? text(row.created_at),
  };
}

export function toPenalties(rows: unknown): Penalty[] {
  return (Array.isArray(rows) ? rows : []).map(toPenalty).filter((row): row is Penalty => row !== null);
}

export function toSummary(raw: unknown): PenaltySummary {
  const s = raw !== null && typeof raw === 'object' ? (raw as Record<string, unknown>) : {};
  return {
    totalCount: toNumber(s.total_count),
    totalAmount: toNumber(s.total_amount),
    overdueTotal: toNumber(s.overdue_total),
    activeCount: toNumber(s.active_count),
    activeAmount: toNumber(s.active_amount),
    waivedCount: toNumber(s.waived_count),
    waivedAmount: toNumber(s.waived_amount),
  };
}

/** "penalizare", "penalizări" (n mod 100 in 1…19, and 0), "de penalizări". */
export function penaltyWord(n: number): string {
  if (n === 1) return 'penalizare';
  const rest = Math.abs(n) % 100;
  return n === 0 || (rest >= 1 && rest <= 19) ? 'penalizări' : 'de penalizări';
}

export function penaltyCount(n: number): string {
  return `${n} ${penaltyWord(n)}`;
}

/** The list's status filter as the service names it. */
export type StatusFilter = 'all' | 'applied' | 'exempted';

export const STATUS_FILTERS: { value: StatusFilter; label: string }[] = [
  { value: 'all', label: 'Toate stările' },
  { value: 'applied', label: 'Aplicate' },
  { value: 'exempted', label: 'Scutite' },
];

export interface PenaltyQuery {
  status: StatusFilter;
  search: string;
  page: number;
}

export function listQuery(query: PenaltyQuery): Record<string, string | number> {
  const out: Record<string, string | number> = { per_page: 50, page: query.page };
  if (query.status === 'applied') out.status = 'active';
  if (query.status === 'exempted') out.status = 'waived';
  const search = query.search.trim();
  if (search !== '') out.search = search;
  return out;
}

export function activeFilterCount(query: Pick<PenaltyQuery, 'status' | 'search'>): number {
  return (query.status !== 'all' ? 1 : 0) + (query.search.trim() !== '' ? 1 : 0);
}

/** Whole bani, so sums of amounts carry no floating-point crumbs. */
export function toBani(lei: number): number {
  return Math.round(lei * 100);
}

export function sumAmounts(penalties: readonly Penalty[]): number {
  return penalties.reduce((total, penalty) => total + toBani(penalty.amount), 0) / 100;
}

export const MIN_REASON = 5;
export const REASON_ERROR = 'Motivul este obligatoriu (cel puțin 5 caractere).';

export function reasonError(reason: string): string | null {
  return reason.trim().length >= MIN_REASON ? null : REASON_ERROR;
}
