import { toNumber } from '../../core/format';

export type RuleType = 'fixed' | 'per_person' | 'average' | 'copy_previous';
export type ConventionStatus = 'active' | 'scheduled' | 'ended';

/** A consumption convention as the service lists it, with its defaults applied. */
export interface Convention {
  id: number;
  apartmentId: number;
  apartment: { number: string; building: string; staircase: string } | null;
  utilityTypeId: number;
  utility: { id: number; name: string; unit: string };
  ruleType: RuleType;
  monthlyValue: number | null;
  perPersonValue: number | null;
  averageMonths: number | null;
  isAuto: boolean;
  autoSource: string | null;
  referenceMonth: string | null;
  referenceQuantity: number | null;
  /** "YYYY-MM-DD" */
  validFrom: string;
  validUntil: string | null;
  status: ConventionStatus;
  reason: string;
  approvedBy: string | null;
  approvedAt: string | null;
  createdByName: string | null;
}

export const RULE_TYPES: readonly { value: RuleType; label: string; hint: string }[] = [
  { value: 'fixed', label: 'Cantitate fixă', hint: 'Aceeași cantitate în fiecare lună (de ex. 4 mc / lună)' },
  { value: 'per_person', label: 'Pe persoană', hint: 'Cantitate pe persoana declarată, pe lună (de ex. 3 mc × persoane)' },
  { value: 'average', label: 'Media lunilor', hint: 'Media consumului din ultimele luni cu citire reală' },
  { value: 'copy_previous', label: 'Ca luna trecută', hint: 'Copiază consumul lunii dinainte ca cantitate fixă' },
];

const record = (value: unknown): Record<string, unknown> => (value && typeof value === 'object' ? (value as Record<string, unknown>) : {});
const text = (value: unknown): string => (typeof value === 'string' ? value : typeof value === 'number' ? String(value) : '');
const optionalText = (value: unknown): string | null => {
  const found = text(value).trim();
  return found === '' ? null : found;
};
const optionalNumber = (value: unknown): number | null => (value === null || value === undefined || value === '' ? null : toNumber(value));

function ruleOf(value: unknown): RuleType {
  return value === 'per_person' || value === 'average' || value === 'copy_previous' ? value : 'fixed';
}

function statusOf(value: unknown): ConventionStatus {
  return value === 'ended' || value === 'scheduled' ? value : 'active';
}

export function toConvention(raw: Record<string, unknown>): Convention {
  const apartment = raw.apartment ? record(raw.apartment) : null;
  const utility = record(raw.utility_type);
  const unit = text(utility.unit).trim();
  return {
    id: toNumber(raw.id),
    apartmentId: toNumber(raw.apartment_id ?? apartment?.id),
    apartment: apartment
      ? { number: text(apartment.number), building: text(record(apartment.building).name), staircase: text(record(apartment.staircase).name) }
      : null,
    utilityTypeId: toNumber(raw.utility_type_id ?? utility.id),
    utility: { id: toNumber(utility.id ?? raw.utility_type_id), name: text(utility.name).trim(), unit: unit === '' ? 'mc' : unit },
    ruleType: ruleOf(raw.rule_type),
    monthlyValue: optionalNumber(raw.monthly_value),
    perPersonValue: optionalNumber(raw.per_person_value),
    averageMonths: optionalNumber(raw.average_months),
    isAuto: raw.is_auto === true,
    autoSource: optionalText(raw.auto_source),
    referenceMonth: optionalText(raw.reference_month),
    referenceQuantity: optionalNumber(raw.reference_quantity),
    validFrom: text(raw.valid_from),
    validUntil: optionalText(raw.valid_until),
    status: statusOf(raw.status),
    reason: text(raw.reason),
    approvedBy: optionalText(raw.approved_by),
    approvedAt: optionalText(raw.approved_at),
    createdByName: optionalText(raw.created_by_name),
  };
}

/** One row of the bulk preview. */
export interface PreviewRow {
  apartmentId: number;
  apartment: string;
  persons: number;
  quantity: number;
  conflict: string | null;
  hasReading: boolean;
  note: string;
}

export interface Preview {
  count: number;
  conflicts: number;
  withReading: number;
  totalQuantity: number;
  rows: PreviewRow[];
}

export function toPreview(raw: unknown): Preview {
  const data = record(raw);
  const rows = Array.isArray(data.rows) ? data.rows : [];
  return {
    count: toNumber(data.count),
    conflicts: toNumber(data.conflicts),
    withReading: toNumber(data.with_reading),
    totalQuantity: toNumber(data.total_quantity),
    rows: rows.map((item) => {
      const row = record(item);
      return {
        apartmentId: toNumber(row.apartment_id),
        apartment: text(row.apartment),
        persons: toNumber(row.persons),
        quantity: toNumber(row.quantity),
        conflict: optionalText(row.conflict),
        hasReading: row.has_reading === true,
        note: text(row.note),
      };
    }),
  };
}

export type MonthState = 'reading' | 'convention' | 'missing';
