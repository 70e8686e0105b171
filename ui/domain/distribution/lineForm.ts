import { parseDecimal } from '../../core/parseDecimal';
import { METER_METHODS, toBani, toLei, type AreaType, type DistributionLine, type MonthExpense } from './distributionTypes';

export type AmountMode = 'rest' | 'percent' | 'amount';

export interface LineValues {
  categoryId: number | null;
  amountMode: AmountMode;
  amountText: string;
  percentText: string;
  areaType: AreaType;
  areaId: number | null;
  apartmentIds: number[];
  method: string;
  parameterKey: string;
  utilityTypeId: number | null;
  /** Apartment id → the text typed in its field. */
  manual: Record<string, string>;
  description: string;
  /** The user chose the method in this editor, so a change of column keeps it. */
  methodChosen: boolean;
}

export type LineField = 'categoryId' | 'percentText' | 'amountText' | 'areaId' | 'apartmentIds' | 'manual' | 'description';

export const DESCRIPTION_LIMIT = 255;

/** What this line may take, in bani: what the invoice has left plus, when editing, the line's own amount. */
export function availableAmount(expense: MonthExpense, editing: DistributionLine | null): number {
  const left = expense.mode === 'category' ? expense.amount_total : expense.remaining;
  return left + (editing?.amount ?? 0);
}

/** The line's amount in bani, or null when the typed text is not a number. */
export function lineAmount(values: LineValues, expense: MonthExpense, available: number): number | null {
  if (values.amountMode === 'rest') return available;
  if (values.amountMode === 'percent') {
    const percent = parseDecimal(values.percentText);
    return percent === null ? null : Math.round((expense.amount_total * percent) / 100);
  }
  const amount = parseDecimal(values.amountText);
  return amount === null ? null : toBani(amount);
}

/** Bani of each non-zero manual amount; a text that is not a number counts as nothing. */
export function manualBani(manual: Readonly<Record<string, string>>): Record<string, number> {
  const out: Record<string, number> = {};
  for (const [id, text] of Object.entries(manual)) {
    const value = parseDecimal(text);
    if (value !== null && toBani(value) !== 0) out[id] = toBani(value);
  }
  return out;
}

export const NEEDS_AREA = new Set<AreaType>(['building', 'staircase', 'section', 'group']);

/** The first failing check, with the field it belongs beside. */
export function checkLine(values: LineValues, amount: number | null): { field: LineField; message: string } | null {
  if (values.categoryId === null) return { field: 'categoryId', message: 'Alege coloana în care apare linia pe lista de plată.' };
  if (values.amountMode === 'percent') {
    const percent = parseDecimal(values.percentText);
    if (percent === null || percent <= 0) return { field: 'percentText', message: 'Scrie procentul din factură.' };
  }
  if (amount === null) return { field: 'amountText', message: 'Scrie suma liniei.' };
  if (amount === 0) return { field: 'amountText', message: 'Suma liniei nu poate fi zero.' };
  if (NEEDS_AREA.has(values.areaType) && values.areaId === null)
    return { field: 'areaId', message: 'Alege blocul, scara sau grupul pe care se împarte linia.' };
  if (values.areaType === 'apartments' && values.apartmentIds.length === 0)
    return { field: 'apartmentIds', message: 'Alege cel puțin un apartament.' };
  if (values.method === 'manual' && Object.keys(manualBani(values.manual)).length === 0)
    return { field: 'manual', message: 'Metoda manuală are nevoie de suma fiecărui apartament.' };
  if (values.description.trim().length > DESCRIPTION_LIMIT)
    return { field: 'description', message: `Descrierea are cel mult ${DESCRIPTION_LIMIT} de caractere.` };
  return null;
}

/** The line as the service stores and previews it (amounts in bani). */
export function lineSpec(values: LineValues, amount: number): Omit<DistributionLine, 'id' | 'category_name' | 'description'> {
  return {
    category_id: values.categoryId,
    amount,
    scope_type: values.areaType,
    scope_id: NEEDS_AREA.has(values.areaType) ? values.areaId : null,
    scope_apartment_ids: values.areaType === 'apartments' ? values.apartmentIds : [],
    method: values.method,
    parameter_key: values.method === 'per_parameter' ? values.parameterKey : null,
    utility_type_id: METER_METHODS.includes(values.method) ? values.utilityTypeId : null,
    manual_amounts: values.method === 'manual' ? manualBani(values.manual) : {},
  };
}

/** The body of an added or changed line: only the fields its area and method use. */
export function linePayload(values: LineValues, amount: number): Record<string, unknown> {
  const spec = lineSpec(values, amount);
  const payload: Record<string, unknown> = {
    category_id: spec.category_id,
    amount: toLei(amount),
    scope_type: spec.scope_type,
    method: spec.method,
  };
  if (spec.scope_id !== null) payload.scope_id = spec.scope_id;
  if (values.areaType === 'apartments') payload.scope_apartment_ids = spec.scope_apartment_ids;
  if (spec.parameter_key !== null) payload.parameter_key = spec.parameter_key;
  if (spec.utility_type_id !== null) payload.utility_type_id = spec.utility_type_id;
  if (values.method === 'manual')
    payload.manual_amounts = Object.fromEntries(Object.entries(spec.manual_amounts).map(([id, bani]) => [id, toLei(bani)]));
  const description = values.description.trim();
  if (description !== '') payload.description = description;
  return payload;
}

/**
 * Spreads what the manual amounts still lack of the target over the apartments without an amount (or, when all
 * have one, onto the last): each gets an equal share in bani, the last the rounding remainder.
 */
export function spreadManualRest(apartmentIds: readonly number[], manual: Readonly<Record<string, string>>, target: number): Record<string, number> {
  const current = manualBani(manual);
  const sum = Object.values(current).reduce((total, bani) => total + bani, 0);
  const rest = target - sum;
  const out: Record<string, number> = {};
  for (const id of apartmentIds) out[String(id)] = current[String(id)] ?? 0;
  if (rest === 0 || apartmentIds.length === 0) return out;
  const empty = apartmentIds.filter((id) => !current[String(id)]);
  const takers = empty.length > 0 ? empty : apartmentIds.slice(-1);
  const each = Math.round(rest / takers.length);
  takers.forEach((id, index) => {
    const share = index === takers.length - 1 ? rest - each * (takers.length - 1) : each;
    out[String(id)] = (out[String(id)] ?? 0) + share;
  });
  return out;
}

/** A new line: the invoice's column when it still exists, the rest of the invoice when something is left. */
export function newLineValues(expense: MonthExpense, columns: readonly { id: number; is_active: boolean; method: string }[], available: number): LineValues {
  const own = columns.find((column) => column.id === expense.category_id);
  const column = own ?? columns.find((item) => item.is_active) ?? null;
  return {
    categoryId: column?.id ?? null,
    amountMode: available > 0 ? 'rest' : 'amount',
    amountText: '',
    percentText: '',
    areaType: 'association',
    areaId: null,
    apartmentIds: [],
    method: column?.method ?? 'per_apartment',
    parameterKey: 'quota',
    utilityTypeId: null,
    manual: {},
    description: '',
    methodChosen: false,
  };
}

export function editLineValues(line: DistributionLine): LineValues {
  return {
    categoryId: line.category_id,
    amountMode: 'amount',
    amountText: String(toLei(line.amount)).replace('.', ','),
    percentText: '',
    areaType: (['association', 'building', 'staircase', 'section', 'group', 'apartments'] as const).find((type) => type === line.scope_type) ?? 'association',
    areaId: line.scope_id,
    apartmentIds: line.scope_apartment_ids,
    method: line.method,
    parameterKey: line.parameter_key ?? 'quota',
    utilityTypeId: line.utility_type_id,
    manual: Object.fromEntries(Object.entries(line.manual_amounts).map(([id, bani]) => [id, String(toLei(bani)).replace('.', ',')])),
    description: line.description ?? '',
    methodChosen: true,
  };
}
