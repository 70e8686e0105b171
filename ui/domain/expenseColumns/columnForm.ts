import type { ExpenseCategory } from './expenseCategory';

export interface ColumnFormValues {
  name: string;
  method: string;
  areaForm: string;
  utilityTypeId: string;
  tariff: string;
  isFund: boolean;
  penalizable: boolean;
  shown: boolean;
  group: string;
  staircaseIds: number[];
  excludedIds: number[];
}

export type ColumnFormField = 'name' | 'method' | 'areaForm' | 'utilityTypeId' | 'tariff' | 'group' | 'staircaseIds' | 'excludedIds';
export type ColumnFormErrors = Partial<Record<ColumnFormField | 'form', string>>;

/** The methods a column may default to; the others are set on invoices and by apartment parameters. */
export const OFFERED_METHODS = ['per_apartment', 'per_person', 'per_quota', 'per_shares', 'per_consumption', 'per_meter_count'] as const;
const METER_METHODS = new Set(['per_consumption', 'per_meter_count']);
const KEPT_METHODS = new Set(['per_parameter', 'manual']);

export const NAME_MAX = 100;

export const EMPTY_COLUMN_FORM: ColumnFormValues = {
  name: '',
  method: 'per_apartment',
  areaForm: 'association',
  utilityTypeId: '',
  tariff: '',
  isFund: false,
  penalizable: true,
  shown: true,
  group: '',
  staircaseIds: [],
  excludedIds: [],
};

/**
 * The form as the column stands. A method the form does not offer falls back to "per_apartment", except the
 * two set elsewhere ("per_parameter", "manual"), which are kept so that editing a tariff does not change them.
 */
export function editValues(column: ExpenseCategory): ColumnFormValues {
  const method = column.distribution_method;
  const known = (OFFERED_METHODS as readonly string[]).includes(method) || KEPT_METHODS.has(method);
  return {
    name: column.name,
    method: known ? method : 'per_apartment',
    areaForm: column.default_scope_type,
    utilityTypeId: column.utility_type_id === null ? '' : String(column.utility_type_id),
    tariff: column.tariff === null ? '' : String(column.tariff).replace('.', ','),
    isFund: column.is_fund,
    penalizable: column.penalizable,
    shown: column.is_active,
    group: column.group_name ?? '',
    staircaseIds: [...column.staircase_ids],
    excludedIds: [...column.excluded_apartment_ids],
  };
}

/** The methods the form lists for this column: the offered six, plus a kept method it already has. */
export function methodChoices(current: string): string[] {
  return KEPT_METHODS.has(current) ? [...OFFERED_METHODS, current] : [...OFFERED_METHODS];
}

export function isDirty(current: ColumnFormValues, initial: ColumnFormValues): boolean {
  return JSON.stringify(current) !== JSON.stringify(initial);
}

const DECIMAL = /^[+-]?(\d+(\.\d*)?|\.\d+)$/;

/** Blank is no tariff (null); blanks are removed and the first comma read as the decimal point; undefined when unreadable. */
export function parseTariff(text: string): number | null | undefined {
  const compact = text.replace(/\s+/g, '');
  if (compact === '') return null;
  const dotted = compact.replace(',', '.');
  if (!DECIMAL.test(dotted)) return undefined;
  return Number(dotted);
}

export const MESSAGES = {
  name: 'Scrie denumirea coloanei — așa apare pe lista de plată.',
  tariff: 'Tariful trebuie să fie un număr pozitiv (de exemplu 12,50). Lasă-l gol dacă nu se folosește.',
  utility: 'Alege tipul de contor — fără el, repartizarea pe consum sau pe număr de contoare nu are ce citi.',
} as const;

/** Every failing check, each under its field; empty when the column may be sent. */
export function validateColumn(values: ColumnFormValues): ColumnFormErrors {
  const errors: ColumnFormErrors = {};
  if (values.name.trim() === '') errors.name = MESSAGES.name;
  const tariff = parseTariff(values.tariff);
  if (tariff === undefined || (tariff !== null && tariff < 0)) errors.tariff = MESSAGES.tariff;
  if (METER_METHODS.has(values.method) && values.utilityTypeId === '') errors.utilityTypeId = MESSAGES.utility;
  return errors;
}

export function needsUtilityType(method: string): boolean {
  return METER_METHODS.has(method);
}

/**
 * The body of a create or update. Staircases and exclusions go only when the catalogue is loaded: without it
 * the form could not show them, and sending its empty lists would wipe the stored ones.
 */
export function columnPayload(values: ColumnFormValues, catalogueReady: boolean): Record<string, unknown> {
  const group = values.group.trim();
  const payload: Record<string, unknown> = {
    name: values.name.trim(),
    distribution_method: values.method,
    default_scope_type: values.areaForm,
    utility_type_id: values.utilityTypeId === '' ? null : Number(values.utilityTypeId),
    group_name: group === '' ? null : group,
    is_fund: values.isFund,
    penalizable: values.penalizable,
    is_active: values.shown,
    tariff: parseTariff(values.tariff) ?? null,
  };
  if (catalogueReady) {
    payload.staircase_ids = [...values.staircaseIds];
    payload.excluded_apartment_ids = [...values.excludedIds];
  }
  return payload;
}

/** Service field → form field, for messages shown beside their fields. */
export const COLUMN_SERVICE_FIELDS: Readonly<Record<string, ColumnFormField>> = {
  name: 'name',
  distribution_method: 'method',
  default_scope_type: 'areaForm',
  utility_type_id: 'utilityTypeId',
  tariff: 'tariff',
  group_name: 'group',
  staircase_ids: 'staircaseIds',
  excluded_apartment_ids: 'excludedIds',
};
