import { ApiClient } from '../../core/ApiClient';
import type { Period } from '../../core/WorkPeriod';

/** The distribution settings of an invoice, as the service stores them. */
export interface InvoiceSettings {
  expense_category_id: number | null;
  staircase_ids: number[];
  excluded_apartment_ids: number[];
  eligible_units: number | null;
  distribution_months: number;
  distribution_start_year: number | null;
  distribution_start_month: number | null;
  hold_until: string | null;
}

export interface SettingsValues {
  categoryId: number | null;
  staircaseIds: number[];
  excludedIds: number[];
  eligibleText: string;
  monthsText: string;
  startYear: number;
  startMonth: number;
  holdUntil: string;
}

export type SettingsField = 'eligibleText' | 'monthsText';

function ids(value: unknown): number[] {
  return Array.isArray(value) ? value.map(Number).filter((id) => Number.isInteger(id) && id > 0) : [];
}

function intOrNull(value: unknown): number | null {
  const n = Number(value);
  return value != null && value !== '' && Number.isInteger(n) ? n : null;
}

export function toInvoiceSettings(raw: Record<string, unknown>): InvoiceSettings {
  return {
    expense_category_id: intOrNull(raw.expense_category_id),
    staircase_ids: ids(raw.staircase_ids),
    excluded_apartment_ids: ids(raw.excluded_apartment_ids),
    eligible_units: intOrNull(raw.eligible_units),
    distribution_months: Math.max(1, intOrNull(raw.distribution_months) ?? 1),
    distribution_start_year: intOrNull(raw.distribution_start_year),
    distribution_start_month: intOrNull(raw.distribution_start_month),
    hold_until: typeof raw.hold_until === 'string' && raw.hold_until !== '' ? raw.hold_until.slice(0, 10) : null,
  };
}

export async function loadInvoiceSettings(id: number, signal?: AbortSignal): Promise<InvoiceSettings> {
  return toInvoiceSettings(await ApiClient.get<Record<string, unknown>>(`/provider-invoices/${id}`, undefined, signal));
}

export async function saveInvoiceSettings(id: number, changes: Record<string, unknown>): Promise<void> {
  await ApiClient.put(`/provider-invoices/${id}`, changes);
}

export function settingsValues(stored: InvoiceSettings, period: Period): SettingsValues {
  return {
    categoryId: stored.expense_category_id,
    staircaseIds: stored.staircase_ids,
    excludedIds: stored.excluded_apartment_ids,
    eligibleText: stored.eligible_units === null ? '' : String(stored.eligible_units),
    monthsText: String(stored.distribution_months),
    startYear: stored.distribution_start_year ?? period.year,
    startMonth: stored.distribution_start_month ?? period.month,
    holdUntil: stored.hold_until ?? '',
  };
}

function sameSet(a: readonly number[], b: readonly number[]): boolean {
  const left = new Set(a);
  return left.size === new Set(b).size && b.every((id) => left.has(id));
}

function wholeNumber(text: string): number | null {
  return /^\s*\d+\s*$/.test(text) ? Number(text.trim()) : null;
}

export interface SettingsDiff {
  errors: Partial<Record<SettingsField, string>>;
  /** Only what changed, ready to send. */
  changes: Record<string, unknown>;
}

export function settingsDiff(stored: InvoiceSettings, values: SettingsValues, period: Period): SettingsDiff {
  const errors: SettingsDiff['errors'] = {};
  const changes: Record<string, unknown> = {};
  if (values.categoryId !== stored.expense_category_id) changes.expense_category_id = values.categoryId;

  const exclusionsChanged = !sameSet(values.excludedIds, stored.excluded_apartment_ids);
  if (exclusionsChanged || !sameSet(values.staircaseIds, stored.staircase_ids)) changes.staircase_ids = values.staircaseIds;
  if (exclusionsChanged) changes.excluded_apartment_ids = values.excludedIds.length === 0 ? null : values.excludedIds;

  const eligible = values.eligibleText.trim() === '' ? null : wholeNumber(values.eligibleText);
  if (values.eligibleText.trim() !== '' && (eligible === null || eligible < 1))
    errors.eligibleText = 'Unitățile eligibile sunt un număr întreg, cel puțin 1 (sau lasă gol).';
  else if (eligible !== stored.eligible_units) changes.eligible_units = eligible;

  const months = wholeNumber(values.monthsText);
  if (months === null || months < 1 || months > 60) errors.monthsText = 'Numărul de luni e între 1 și 60.';
  else {
    const monthsChanged = months !== stored.distribution_months;
    if (monthsChanged) changes.distribution_months = months;
    if (months > 1) {
      const storedStart = stored.distribution_start_year !== null && stored.distribution_start_month !== null;
      const baseYear = stored.distribution_start_year ?? period.year;
      const baseMonth = stored.distribution_start_month ?? period.month;
      if (values.startYear !== baseYear || values.startMonth !== baseMonth || (monthsChanged && !storedStart)) {
        changes.distribution_start_year = values.startYear;
        changes.distribution_start_month = values.startMonth;
      }
    } else if (stored.distribution_months > 1) {
      changes.distribution_start_year = null;
      changes.distribution_start_month = null;
    }
  }

  const hold = values.holdUntil === '' ? null : values.holdUntil;
  if (hold !== stored.hold_until) changes.hold_until = hold;
  return { errors, changes };
}
