import { ApiError } from '../../core/ApiError';
import { errorMessage } from '../../core/errorMessage';
import { formatDecimal } from '../../core/format';
import { parseDecimal } from '../../core/parseDecimal';
import { countLabel, pluralRo } from '../../core/plural';
import { compareApartmentNumbers, foldText } from '../../core/text';
import type { Tone } from '../../kit/tone';
import { prefixedLabel } from '../meters/meterLabels';
import type { Convention, ConventionStatus, RuleType } from './conventionTypes';

const MONTHS_3 = ['ian', 'feb', 'mar', 'apr', 'mai', 'iun', 'iul', 'aug', 'sep', 'oct', 'noi', 'dec'];
const MONTH_TEXT = /^(\d{4})-(\d{2})/;

/** "YYYY-MM" of a date or month text, or null. */
export function monthOf(value: string | null | undefined): string | null {
  const found = MONTH_TEXT.exec(value ?? '');
  return found ? `${found[1]}-${found[2]}` : null;
}

/** "sep. 2026"; "nedefinit" when there is no month. */
export function monthText(value: string | null | undefined): string {
  const found = MONTH_TEXT.exec(value ?? '');
  const short = found ? MONTHS_3[Number(found[2]) - 1] : undefined;
  return found && short ? `${short}. ${found[1]}` : 'nedefinit';
}

export function monthKey(year: number, month: number): string {
  return `${year}-${String(month).padStart(2, '0')}`;
}

/** "2026-02-28" for "2026-02". */
export function lastDayOf(month: string): string {
  const [year, number] = month.split('-').map(Number) as [number, number];
  const day = new Date(Date.UTC(year, number, 0)).getUTCDate();
  return `${month}-${String(day).padStart(2, '0')}`;
}

export function quantityText(value: number | null): string {
  return formatDecimal(value ?? 0, 3);
}

export function ruleLabel(convention: Pick<Convention, 'isAuto' | 'ruleType'>): string {
  if (convention.isAuto) return 'Media automată';
  if (convention.ruleType === 'per_person') return 'Pe persoană';
  if (convention.ruleType === 'average') return 'Media lunilor';
  return 'Cantitate fixă';
}

export function ruleDescription(convention: Convention): string {
  const unit = convention.utility.unit;
  if (convention.isAuto) return `media ultimelor ${convention.averageMonths ?? 6} luni (automat)`;
  if (convention.ruleType === 'per_person') return `${quantityText(convention.perPersonValue)} ${unit} / persoană / lună`;
  if (convention.ruleType === 'average') return `media ultimelor ${convention.averageMonths ?? 6} luni cu citire`;
  return `${quantityText(convention.monthlyValue)} ${unit} / lună`;
}

export const STATUS_LABELS: Readonly<Record<ConventionStatus, { label: string; tone: Tone }>> = {
  active: { label: 'Activă', tone: 'ok' },
  scheduled: { label: 'Programată', tone: 'info' },
  ended: { label: 'Încheiată', tone: 'neutral' },
};


export function apartmentLabel(convention: Pick<Convention, 'apartment' | 'apartmentId'>): string {
  const apartment = convention.apartment;
  if (!apartment) return `Ap. ${convention.apartmentId}`;
  const parts = [`Ap. ${apartment.number}`];
  if (apartment.building.trim()) parts.push(prefixedLabel('Bloc', apartment.building.trim()));
  if (apartment.staircase.trim()) parts.push(prefixedLabel('Scara', apartment.staircase.trim()));
  return parts.join(' · ');
}

export function periodText(convention: Pick<Convention, 'validFrom' | 'validUntil'>): string {
  return `${monthText(convention.validFrom)} – ${monthText(convention.validUntil)}`;
}

export type StatusFilter = ConventionStatus | 'all';

export interface ConventionFilters {
  status: StatusFilter;
  utilityTypeId: string;
  building: string;
  staircase: string;
  search: string;
}

export const DEFAULT_CONVENTION_FILTERS: ConventionFilters = { status: 'active', utilityTypeId: '', building: '', staircase: '', search: '' };

/** A status other than "active" counts as a filter: resetting brings the active ones back. */
export function activeConventionFilters(filters: ConventionFilters): number {
  return (
    (filters.status !== 'active' ? 1 : 0) +
    (filters.utilityTypeId !== '' ? 1 : 0) +
    (filters.building !== '' ? 1 : 0) +
    (filters.staircase !== '' ? 1 : 0) +
    (filters.search.trim() !== '' ? 1 : 0)
  );
}

const normalisedNumber = (text: string) => foldText(text).replace(/^ap\.?\s*/, '').replace(/\s+/g, '');

export function filterConventions(conventions: readonly Convention[], filters: ConventionFilters): Convention[] {
  const query = foldText(filters.search.trim());
  const number = normalisedNumber(filters.search.trim());
  return conventions
    .filter((convention) => {
      if (filters.status !== 'all' && convention.status !== filters.status) return false;
      if (filters.utilityTypeId !== '' && String(convention.utilityTypeId) !== filters.utilityTypeId) return false;
      if (filters.building !== '' && convention.apartment?.building !== filters.building) return false;
      if (filters.staircase !== '' && convention.apartment?.staircase !== filters.staircase) return false;
      if (query === '') return true;
      return (
        (number !== '' && normalisedNumber(convention.apartment?.number ?? '') === number) ||
        foldText(convention.reason).includes(query) ||
        foldText(convention.approvedBy).includes(query)
      );
    })
    .sort((a, b) => compareApartmentNumbers(a.apartment?.number ?? '', b.apartment?.number ?? ''));
}

const rowsOf = (value: unknown): Record<string, unknown>[] =>
  Array.isArray(value) ? value.filter((item): item is Record<string, unknown> => Boolean(item) && typeof item === 'object') : [];

/** The error's text, with the apartments in conflict when the service lists them. */
export function conventionErrorText(error: unknown): string {
  const message = errorMessage(error, 'Acțiunea nu a reușit.');
  if (!(error instanceof ApiError)) return message;
  const body = error.body && typeof error.body === 'object' ? (error.body as Record<string, unknown>) : {};
  const conflicts = rowsOf(body.conflicts);
  if (conflicts.length === 0) return message;
  const listed = conflicts.slice(0, 4).map((item) => `${String(item.apartment ?? item.apartment_id ?? '')} (${String(item.conflict ?? '')})`);
  return `${message} Conflicte: ${listed.join('; ')}.`;
}

/** A non-negative number typed in Romanian or English form, else null. */
export function readQuantity(text: string): number | null {
  const value = parseDecimal(text);
  return value === null || value < 0 ? null : value;
}

const VALUE_ERROR = 'Introdu un număr, 0 sau mai mare.';
const REASON_ERROR = 'Motivul e obligatoriu (cel puțin 3 caractere).';
const MONTHS_ERROR = 'Între 1 și 24 de luni.';

export interface BulkValues {
  utilityTypeId: string;
  ruleType: RuleType;
  value: string;
  averageMonths: string;
  fromMonth: string;
  toMonth: string;
  openEnded: boolean;
  reason: string;
  approvedBy: string;
  approvedAt: string;
}

export type BulkField = 'utilityTypeId' | 'value' | 'averageMonths' | 'fromMonth' | 'toMonth' | 'reason' | 'approvedBy' | 'approvedAt' | 'apartmentIds';

export function newBulkValues(options: { utilityTypeId?: string; fromMonth: string }): BulkValues {
  return {
    utilityTypeId: options.utilityTypeId ?? '',
    ruleType: 'fixed',
    value: '',
    averageMonths: '6',
    fromMonth: options.fromMonth,
    toMonth: '',
    openEnded: true,
    reason: '',
    approvedBy: '',
    approvedAt: '',
  };
}

function averageMonths(text: string): number | null {
  const value = parseDecimal(text);
  return value !== null && Number.isInteger(value) && value >= 1 && value <= 24 ? value : null;
}

/** Errors of the rule and the period: what must be right before a preview is worth asking. */
export function ruleErrors(values: BulkValues): Partial<Record<BulkField, string>> {
  const errors: Partial<Record<BulkField, string>> = {};
  if (values.utilityTypeId === '') errors.utilityTypeId = 'Alege utilitatea.';
  if ((values.ruleType === 'fixed' || values.ruleType === 'per_person') && readQuantity(values.value) === null) errors.value = VALUE_ERROR;
  if (values.ruleType === 'average' && averageMonths(values.averageMonths) === null) errors.averageMonths = MONTHS_ERROR;
  if (!monthOf(values.fromMonth)) errors.fromMonth = 'Alege luna.';
  if (!values.openEnded) {
    if (!monthOf(values.toMonth)) errors.toMonth = 'Alege luna.';
    else if (monthOf(values.fromMonth) && values.toMonth < values.fromMonth) errors.toMonth = 'Luna de sfârșit e înaintea celei de început.';
  }
  return errors;
}

export function validateBulk(values: BulkValues, apartmentIds: readonly number[]): Partial<Record<BulkField, string>> {
  const errors = ruleErrors(values);
  if (values.reason.trim().length < 3) errors.reason = REASON_ERROR;
  if (apartmentIds.length === 0) errors.apartmentIds = 'Alege cel puțin un apartament.';
  return errors;
}

/** The preview body, or null while the rule, the period or the apartments are not complete. */
export function previewBody(values: BulkValues, apartmentIds: readonly number[]): Record<string, unknown> | null {
  if (apartmentIds.length === 0 || Object.keys(ruleErrors(values)).length > 0) return null;
  const body: Record<string, unknown> = {
    utility_type_id: Number(values.utilityTypeId),
    apartment_ids: [...apartmentIds],
    rule_type: values.ruleType,
    from_month: values.fromMonth,
  };
  if (!values.openEnded) body.to_month = values.toMonth;
  if (values.ruleType === 'fixed') body.monthly_value = readQuantity(values.value);
  if (values.ruleType === 'per_person') body.per_person_value = readQuantity(values.value);
  if (values.ruleType === 'average') body.average_months = averageMonths(values.averageMonths);
  return body;
}

export function bulkBody(values: BulkValues, apartmentIds: readonly number[], skipConflicts: boolean): Record<string, unknown> | null {
  const body = previewBody(values, apartmentIds);
  if (!body) return null;
  return {
    ...body,
    reason: values.reason.trim(),
    approved_by: values.approvedBy.trim() || null,
    approved_at: values.approvedAt || null,
    skip_conflicts: skipConflicts,
  };
}

/** How many conventions a creation makes, and whether it may run now. */
export function creation(
  values: BulkValues,
  apartmentIds: readonly number[],
  preview: { count: number; conflicts: number } | null,
  skipConflicts: boolean,
): { count: number; enabled: boolean; label: string } {
  const count = preview ? preview.count - preview.conflicts : 0;
  const label = count === 0 ? 'Creează' : `Creează ${countLabel(count, 'convenție', 'convenții')}`;
  const enabled =
    Object.keys(validateBulk(values, apartmentIds)).length === 0 && preview !== null && count > 0 && (preview.conflicts === 0 || skipConflicts);
  return { count, enabled, label };
}

export function createdText(created: number): string {
  return `${created} ${pluralRo(created, 'convenție creată', 'convenții create', 'de convenții create')}`;
}

export function conflictNotice(conflicts: number): string {
  const subject = pluralRo(conflicts, 'apartament are', 'apartamente au', 'de apartamente au');
  return `${conflicts} ${subject} deja o convenție pe aceeași utilitate în perioada aleasă. Încheie-o mai întâi din lista de convenții sau sari peste ele.`;
}

export interface EditValues {
  value: string;
  reason: string;
  approvedBy: string;
  approvedAt: string;
  openEnded: boolean;
  untilMonth: string;
}

export type EditField = 'value' | 'reason' | 'approvedBy' | 'approvedAt' | 'untilMonth';

export function editValues(convention: Convention): EditValues {
  const value =
    convention.ruleType === 'per_person' ? convention.perPersonValue : convention.ruleType === 'average' ? convention.averageMonths : convention.monthlyValue;
  return {
    value: value === null ? '' : String(value).replace('.', ','),
    reason: convention.reason,
    approvedBy: convention.approvedBy ?? '',
    approvedAt: convention.approvedAt?.slice(0, 10) ?? '',
    openEnded: convention.validUntil === null,
    untilMonth: monthOf(convention.validUntil) ?? '',
  };
}

/** Whether the convention has a value of its own to edit (an automatic one is recomputed monthly). */
export const hasEditableValue = (convention: Convention) => !convention.isAuto;

export function valueFieldLabel(convention: Convention): string {
  const unit = convention.utility.unit;
  if (convention.ruleType === 'per_person') return `Cantitate pe persoană (${unit})`;
  if (convention.ruleType === 'average') return 'Numărul de luni din medie';
  return `Cantitate pe lună (${unit})`;
}

export function validateEdit(convention: Convention, values: EditValues): Partial<Record<EditField, string>> {
  const errors: Partial<Record<EditField, string>> = {};
  if (hasEditableValue(convention) && readQuantity(values.value) === null) errors.value = VALUE_ERROR;
  if (values.reason.trim().length < 3) errors.reason = REASON_ERROR;
  if (!values.openEnded) {
    if (!monthOf(values.untilMonth)) errors.untilMonth = 'Alege luna.';
    else if (values.untilMonth < (monthOf(convention.validFrom) ?? '')) errors.untilMonth = 'Luna de sfârșit e înaintea celei de început.';
  }
  return errors;
}

export function editBody(convention: Convention, values: EditValues): Record<string, unknown> {
  const body: Record<string, unknown> = {
    reason: values.reason.trim(),
    approved_by: values.approvedBy.trim() || null,
    approved_at: values.approvedAt || null,
    valid_until: values.openEnded ? null : lastDayOf(values.untilMonth),
  };
  if (hasEditableValue(convention)) {
    const value = readQuantity(values.value) ?? 0;
    if (convention.ruleType === 'per_person') body.per_person_value = value;
    else if (convention.ruleType === 'average') body.average_months = Math.round(value);
    else body.monthly_value = value;
  }
  return body;
}

/** The last month billed on the convention by default: this month, or its start when it starts later. */
export function defaultEndMonth(convention: Pick<Convention, 'validFrom'>, currentMonth: string): string {
  const start = monthOf(convention.validFrom) ?? currentMonth;
  return start > currentMonth ? start : currentMonth;
}

/** The rule's own value and its unit, for the export. */
function ruleValue(convention: Convention): [string, string] {
  const unit = convention.utility.unit;
  const comma = (value: number | null) => (value === null ? '' : String(Math.round(value * 1000) / 1000).replace('.', ','));
  if (convention.ruleType === 'per_person') return [comma(convention.perPersonValue), `${unit}/persoană/lună`];
  if (convention.ruleType === 'average' || convention.isAuto) return [comma(convention.averageMonths ?? (convention.isAuto ? 6 : null)), 'luni'];
  return [comma(convention.monthlyValue), `${unit}/lună`];
}

function csvField(value: string): string {
  return /[;"\r\n]/.test(value) ? `"${value.replace(/"/g, '""')}"` : value;
}

const CSV_HEADER = [
  'Apartament',
  'Utilitate',
  'Regulă',
  'Cantitate',
  'Unitate',
  'Luna referință',
  'Cantitate luna referință',
  'De la',
  'Până la',
  'Stare',
  'Motiv',
  'Aprobat de',
  'Data aprobării',
  'Creat de',
];

export function conventionsCsv(conventions: readonly Convention[]): string {
  const lines = conventions.map((convention) => {
    const [value, unit] = ruleValue(convention);
    return [
      apartmentLabel(convention),
      convention.utility.name,
      ruleLabel(convention),
      value,
      unit,
      convention.referenceMonth ?? '',
      convention.referenceQuantity === null ? '' : String(convention.referenceQuantity).replace('.', ','),
      monthOf(convention.validFrom) ?? 'nedefinit',
      monthOf(convention.validUntil) ?? 'nedefinit',
      STATUS_LABELS[convention.status].label,
      convention.reason,
      convention.approvedBy ?? '',
      convention.approvedAt ?? '',
      convention.isAuto ? 'sistem' : (convention.createdByName ?? ''),
    ];
  });
  return `\uFEFF${[CSV_HEADER, ...lines].map((fields) => fields.map(csvField).join(';')).join('\r\n')}`;
}
