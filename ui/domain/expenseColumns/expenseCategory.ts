import { foldText } from '../../core/text';

/** A meter type that a column can read. */
export interface UtilityType {
  id: number;
  name: string;
  unit: string | null;
}

/** An expense category (a column of the payment list) as the service sends it, with its defaults applied. */
export interface ExpenseCategory {
  id: number;
  name: string;
  distribution_method: string;
  utility_type: UtilityType | null;
  utility_type_id: number | null;
  tariff: number | null;
  is_active: boolean;
  display_order: number;
  staircase_ids: number[];
  excluded_apartment_ids: number[];
  group_name: string | null;
  default_scope_type: string;
  is_fund: boolean;
  penalizable: boolean;
}

export const DISTRIBUTION_METHOD_LABELS: Readonly<Record<string, string>> = {
  per_apartment: 'Pe apartament (sume egale)',
  per_person: 'Pe persoană',
  per_quota: 'Pe cotă-parte indiviză',
  per_shares: 'Pe suprafață (mp)',
  per_consumption: 'Pe consum (contor)',
  per_meter_count: 'Pe număr de contoare',
  per_parameter: 'Proporțional cu un parametru',
  manual: 'Sume manuale pe apartament',
};

export function distributionMethodLabel(method: string): string {
  return DISTRIBUTION_METHOD_LABELS[method] ?? method;
}

export const AREA_FORM_LABELS: Readonly<Record<string, string>> = {
  association: 'Toată asociația',
  building: 'Bloc',
  staircase: 'Scară',
  section: 'Tronson',
  group: 'Grup de apartamente',
};

export type CategoryNature = 'Fond reparații' | 'Fond rulment' | 'Cheltuială';

/** What the bill generation reads a column as: it decides by the name, whatever `is_fund` says. */
export function categoryNature(name: string): CategoryNature {
  const lower = name.toLowerCase();
  if (lower.includes('fond repar') || lower.includes('fond de repar')) return 'Fond reparații';
  if (lower.includes('fond rul') || lower.includes('fond de rul')) return 'Fond rulment';
  return 'Cheltuială';
}

export function utilityTypeLabel(type: Pick<UtilityType, 'name' | 'unit'>): string {
  const unit = type.unit?.trim() ?? '';
  return unit === '' ? type.name : `${type.name} (${unit})`;
}

function numberOr(value: unknown, fallback: number | null): number | null {
  if (typeof value === 'number' && Number.isFinite(value)) return value;
  if (typeof value === 'string' && value.trim() !== '') {
    const parsed = Number(value.trim());
    if (Number.isFinite(parsed)) return parsed;
  }
  return fallback;
}

function idList(value: unknown): number[] {
  return Array.isArray(value) ? value.map((id) => Number(id)).filter((id) => Number.isInteger(id) && id > 0) : [];
}

function textOrNull(value: unknown): string | null {
  return typeof value === 'string' && value.trim() !== '' ? value : null;
}

function utilityFrom(value: unknown): UtilityType | null {
  if (value === null || typeof value !== 'object') return null;
  const raw = value as Record<string, unknown>;
  const id = numberOr(raw.id, null);
  if (id === null) return null;
  return { id, name: typeof raw.name === 'string' ? raw.name : '', unit: textOrNull(raw.unit) };
}

/** Applies the read defaults: a missing `is_active` or `penalizable` counts as true, `is_fund` only when exactly true. */
export function toExpenseCategory(raw: Record<string, unknown>): ExpenseCategory {
  const utility = utilityFrom(raw.utility_type);
  return {
    id: Number(raw.id),
    name: typeof raw.name === 'string' ? raw.name : '',
    distribution_method: textOrNull(raw.distribution_method) ?? 'per_apartment',
    utility_type: utility,
    utility_type_id: numberOr(raw.utility_type_id, utility?.id ?? null),
    tariff: numberOr(raw.tariff, null),
    is_active: raw.is_active !== false,
    display_order: numberOr(raw.display_order, 0) ?? 0,
    staircase_ids: idList(raw.staircase_ids),
    excluded_apartment_ids: idList(raw.excluded_apartment_ids),
    group_name: textOrNull(raw.group_name),
    default_scope_type: textOrNull(raw.default_scope_type) ?? 'association',
    is_fund: raw.is_fund === true,
    penalizable: raw.penalizable !== false,
  };
}

/** Search text of a column: its name, method label and meter name, folded. */
export function categorySearchText(category: ExpenseCategory): string {
  return foldText([category.name, distributionMethodLabel(category.distribution_method), category.utility_type?.name ?? ''].join(' '));
}
