/** A supplier invoice as the register and its form read it; amounts in whole bani. */
export interface ProviderInvoice {
  id: number;
  providerId: number | null;
  providerName: string;
  categoryId: number | null;
  categoryName: string;
  number: string;
  year: number | null;
  month: number | null;
  issueDate: string | null;
  dueDate: string | null;
  totalBani: number;
  paidBani: number;
  status: string;
  paidAt: string | null;
  currency: string;
  isOnHold: boolean;
  holdUntil: string | null;
  isHeld: boolean;
  staircaseIds: number[];
  staircaseNames: string[];
  excludedApartmentIds: number[];
  eligibleUnits: number | null;
  distributedBani: number;
  remainingBani: number;
  fullyDistributed: boolean;
  distributionMonths: number;
  monthlyBani: number;
  startYear: number | null;
  startMonth: number | null;
  notes: string | null;
  awaitingConfirmation: boolean;
  awaitingDays: number | null;
}

/** A service amount (a JSON number with at most two decimals, or its text) in whole bani. */
export function toBani(value: unknown): number {
  const n = typeof value === 'number' ? value : typeof value === 'string' && value.trim() !== '' ? Number(value) : 0;
  return Number.isFinite(n) ? Math.round(n * 100) : 0;
}

/** Bani as the lei amount the formatting helpers and the service take. */
export function lei(bani: number): number {
  return bani / 100;
}

const text = (value: unknown): string => (typeof value === 'string' ? value : '');
const textOrNull = (value: unknown): string | null => (typeof value === 'string' && value.trim() !== '' ? value : null);
const intOrNull = (value: unknown): number | null => {
  const n = typeof value === 'number' ? value : typeof value === 'string' && value.trim() !== '' ? Number(value) : NaN;
  return Number.isFinite(n) ? Math.trunc(n) : null;
};
const ids = (value: unknown): number[] =>
  Array.isArray(value) ? value.map(Number).filter((id) => Number.isInteger(id) && id > 0) : [];
const nested = (value: unknown, key: string): unknown =>
  value !== null && typeof value === 'object' ? (value as Record<string, unknown>)[key] : undefined;

export function toProviderInvoice(raw: Record<string, unknown>): ProviderInvoice {
  const period = raw.period;
  const months = Math.max(1, intOrNull(raw.distribution_months) ?? 1);
  return {
    id: Number(raw.id),
    providerId: intOrNull(raw.provider_id),
    providerName: text(raw.provider_name) || text(nested(raw.provider, 'name')),
    categoryId: intOrNull(raw.expense_category_id),
    categoryName: text(raw.expense_category_name) || text(nested(raw.category, 'name')),
    number: text(raw.invoice_number),
    year: intOrNull(nested(period, 'year')),
    month: intOrNull(nested(period, 'month')),
    issueDate: textOrNull(raw.issue_date),
    dueDate: textOrNull(raw.due_date),
    totalBani: toBani(raw.amount_total),
    paidBani: toBani(raw.amount_paid),
    status: text(raw.status) || 'pending',
    paidAt: textOrNull(raw.paid_at),
    currency: text(raw.currency) || 'RON',
    isOnHold: raw.is_on_hold === true,
    holdUntil: textOrNull(raw.hold_until),
    isHeld: raw.is_held === true,
    staircaseIds: ids(raw.staircase_ids),
    staircaseNames: Array.isArray(raw.staircase_names) ? raw.staircase_names.filter((name): name is string => typeof name === 'string') : [],
    excludedApartmentIds: ids(raw.excluded_apartment_ids),
    eligibleUnits: intOrNull(raw.eligible_units) || null,
    distributedBani: toBani(raw.distributed_amount),
    remainingBani: toBani(raw.remaining_to_distribute),
    fullyDistributed: raw.is_fully_distributed === true,
    distributionMonths: months,
    monthlyBani: toBani(raw.monthly_distribution_amount),
    startYear: intOrNull(raw.distribution_start_year),
    startMonth: intOrNull(raw.distribution_start_month),
    notes: textOrNull(raw.notes),
    awaitingConfirmation: raw.bank_confirmation_pending === true,
    awaitingDays: intOrNull(raw.bank_confirmation_pending_days),
  };
}
