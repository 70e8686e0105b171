import { toNumber } from '../../core/format';

/** Money as whole bani: every sum and comparison of this screen is done on integers. */
export function toBani(value: unknown): number {
  return Math.round(toNumber(value) * 100);
}

/** Lei from bani, for display and for the service's bodies (two decimals at most). */
export function toLei(bani: number): number {
  return bani / 100;
}

/** An amount closes when it is under one ban. */
export function isZeroBani(bani: number): boolean {
  return Math.abs(bani) < 1;
}

export const METHOD_KEYS = [
  'per_apartment',
  'per_person',
  'per_quota',
  'per_shares',
  'per_consumption',
  'per_meter_count',
  'per_parameter',
  'manual',
] as const;
export type MethodKey = (typeof METHOD_KEYS)[number];

export const METHOD_LABELS: Readonly<Record<MethodKey, string>> = {
  per_apartment: 'În părți egale (pe apartament)',
  per_person: 'Pe persoane',
  per_quota: 'Pe cotă-parte indiviză',
  per_shares: 'Pe suprafață (mp)',
  per_consumption: 'Pe consum (contor)',
  per_meter_count: 'Pe număr de contoare',
  per_parameter: 'Proporțional cu un parametru',
  manual: 'Sume manuale pe apartament',
};

/** The methods the service can preview for a whole column. */
export const COLUMN_METHODS: readonly MethodKey[] = METHOD_KEYS.slice(0, 6);

export function isMethodKey(value: unknown): value is MethodKey {
  return typeof value === 'string' && (METHOD_KEYS as readonly string[]).includes(value);
}

export function methodLabel(method: string | null | undefined): string {
  if (method == null || method === '') return 'Nedefinită';
  return isMethodKey(method) ? METHOD_LABELS[method] : method;
}

const OLDER_METHODS: Readonly<Record<string, MethodKey>> = {
  per_area: 'per_shares',
  per_surface: 'per_shares',
  per_share: 'per_quota',
  equal: 'per_apartment',
  fixed: 'per_apartment',
};

/** A column's method as this screen reads it: older keys renamed, anything unknown counted as equal parts. */
export function normaliseMethod(method: unknown): MethodKey {
  if (isMethodKey(method)) return method;
  if (typeof method === 'string' && OLDER_METHODS[method]) return OLDER_METHODS[method];
  return 'per_apartment';
}

export const METER_METHODS: readonly string[] = ['per_consumption', 'per_meter_count'];

export const AREA_TYPES = ['association', 'building', 'staircase', 'section', 'group', 'apartments'] as const;
export type AreaType = (typeof AREA_TYPES)[number];

export const AREA_LIST_LABELS: Readonly<Record<AreaType, string>> = {
  association: 'Toată asociația',
  building: 'Bloc',
  staircase: 'Scară',
  section: 'Tronson',
  group: 'Grup de apartamente',
  apartments: 'Listă de apartamente',
};

export const AREA_EDITOR_LABELS: Readonly<Record<AreaType, string>> = {
  association: 'Toată asociația',
  building: 'Un bloc',
  staircase: 'O scară',
  section: 'Un tronson',
  group: 'Un grup de apartamente',
  apartments: 'Apartamente alese',
};

export function isAreaType(value: unknown): value is AreaType {
  return typeof value === 'string' && (AREA_TYPES as readonly string[]).includes(value);
}

export const PARAMETER_KEYS = ['persons', 'person_days', 'quota', 'surface_total', 'surface_useful', 'radiator_elements', 'custom'] as const;
export type ParameterKey = (typeof PARAMETER_KEYS)[number];

export const PARAMETER_LABELS: Readonly<Record<ParameterKey, string>> = {
  persons: 'Nr. persoane',
  person_days: 'Nr. crt. persoane',
  quota: 'Cotă-parte indiviză',
  surface_total: 'Supr. totală (mp)',
  surface_useful: 'Supr. utilă (mp)',
  radiator_elements: 'Nr. elemenți calorifer',
  custom: 'Alt parametru',
};

export function parameterLabel(key: string | null | undefined): string {
  return key != null && key in PARAMETER_LABELS ? PARAMETER_LABELS[key as ParameterKey] : (key ?? '—');
}

/** A distribution line of an invoice; amounts in bani. */
export interface DistributionLine {
  id: number;
  category_id: number | null;
  category_name: string;
  amount: number;
  scope_type: string;
  scope_id: number | null;
  scope_apartment_ids: number[];
  method: string;
  parameter_key: string | null;
  utility_type_id: number | null;
  /** Apartment id → bani. */
  manual_amounts: Record<string, number>;
  description: string | null;
}

/** One invoice of the month as the overview lists it; amounts in bani. */
export interface MonthExpense {
  id: number;
  invoice_number: string;
  provider_name: string;
  issue_date: string;
  due_date: string | null;
  category_id: number | null;
  category_name: string;
  category_method: string | null;
  is_multi_month: boolean;
  monthly_amount: number;
  amount_total: number;
  distributed: number;
  remaining: number;
  mode: 'lines' | 'category';
  lines: DistributionLine[];
}

function text(value: unknown, fallback: string): string {
  return typeof value === 'string' && value.trim() !== '' ? value : fallback;
}

function idOrNull(value: unknown): number | null {
  const n = Number(value);
  return value != null && value !== '' && Number.isInteger(n) && n > 0 ? n : null;
}

function ids(value: unknown): number[] {
  return Array.isArray(value) ? value.map(Number).filter((id) => Number.isInteger(id) && id > 0) : [];
}

export function toDistributionLine(raw: Record<string, unknown>): DistributionLine {
  const manual: Record<string, number> = {};
  if (raw.manual_amounts !== null && typeof raw.manual_amounts === 'object' && !Array.isArray(raw.manual_amounts)) {
    for (const [id, amount] of Object.entries(raw.manual_amounts as Record<string, unknown>)) manual[id] = toBani(amount);
  }
  return {
    id: Number(raw.id),
    category_id: idOrNull(raw.category_id),
    category_name: text(raw.category_name, 'Coloană necunoscută'),
    amount: toBani(raw.amount),
    scope_type: text(raw.scope_type, 'association'),
    scope_id: idOrNull(raw.scope_id),
    scope_apartment_ids: ids(raw.scope_apartment_ids),
    method: text(raw.method, 'per_apartment'),
    parameter_key: typeof raw.parameter_key === 'string' && raw.parameter_key !== '' ? raw.parameter_key : null,
    utility_type_id: idOrNull(raw.utility_type_id),
    manual_amounts: manual,
    description: typeof raw.description === 'string' && raw.description.trim() !== '' ? raw.description : null,
  };
}

export function toMonthExpense(raw: Record<string, unknown>): MonthExpense {
  const lines = Array.isArray(raw.lines) ? raw.lines.map((line) => toDistributionLine(line as Record<string, unknown>)) : [];
  return {
    id: Number(raw.id),
    invoice_number: text(raw.invoice_number, '—'),
    provider_name: text(raw.provider_name, 'Furnizor necunoscut'),
    issue_date: typeof raw.issue_date === 'string' ? raw.issue_date : '',
    due_date: typeof raw.due_date === 'string' && raw.due_date !== '' ? raw.due_date : null,
    category_id: idOrNull(raw.category_id),
    category_name: text(raw.category_name, 'Fără cheltuială'),
    category_method: typeof raw.category_method === 'string' && raw.category_method !== '' ? raw.category_method : null,
    is_multi_month: raw.is_multi_month === true,
    monthly_amount: toBani(raw.monthly_amount),
    amount_total: toBani(raw.amount_total),
    distributed: toBani(raw.distributed),
    remaining: toBani(raw.remaining),
    mode: raw.mode === 'lines' ? 'lines' : 'category',
    lines,
  };
}

/** The list's order: issue date, then invoice number, then id, all compared as texts. */
export function compareExpenses(a: MonthExpense, b: MonthExpense): number {
  const keys: [string, string][] = [
    [a.issue_date, b.issue_date],
    [a.invoice_number, b.invoice_number],
    [String(a.id), String(b.id)],
  ];
  for (const [left, right] of keys) if (left !== right) return left < right ? -1 : 1;
  return 0;
}
