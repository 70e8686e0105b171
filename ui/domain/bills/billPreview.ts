import { foldText, compareApartmentNumbers } from '../../core/text';
import type { Period } from '../../core/WorkPeriod';
import { AREA_LIST_LABELS, isAreaType, toBani, toLei, type DistributionLine, type MonthExpense } from '../distribution/distributionTypes';
import type { PreviewRequest } from '../distribution/previewRequests';
import type { ExpenseCategory } from '../expenseColumns/expenseCategory';
import type { Unit } from '../apartments/apartmentTypes';

export type Fund = 'repair' | 'rolling' | 'expense';

/** Generation files a column's shares by its name, so the preview does too. */
export function fundOf(columnName: string): Fund {
  const name = columnName.toLowerCase();
  if (name.includes('fond repar') || name.includes('fond de repar')) return 'repair';
  if (name.includes('fond rul') || name.includes('fond de rul')) return 'rolling';
  return 'expense';
}

/** One preview call of the month and what its line result is labelled with; amount in bani. */
export interface SimulationItem {
  label: string;
  fund: Fund;
  method: string;
  scopeType: string;
  amount: number;
  body: PreviewRequest;
}

function columnNameOf(id: number | null, columns: ReadonlyMap<number, ExpenseCategory>): string | null {
  return id === null ? null : (columns.get(id)?.name ?? null);
}

function lineItem(line: DistributionLine, expense: MonthExpense, columns: ReadonlyMap<number, ExpenseCategory>, period: Period): SimulationItem {
  const label =
    columnNameOf(line.category_id, columns) ??
    (line.category_id !== null ? line.category_name : null) ??
    (expense.category_id !== null ? expense.category_name : null) ??
    'Cheltuială';
  const body: PreviewRequest = { category_id: line.category_id, amount: toLei(line.amount), scope_type: line.scope_type };
  if (line.scope_id !== null) body.scope_id = line.scope_id;
  if (line.scope_apartment_ids.length > 0) body.scope_apartment_ids = line.scope_apartment_ids;
  body.method = line.method;
  if (line.parameter_key !== null) body.parameter_key = line.parameter_key;
  if (line.utility_type_id !== null) body.utility_type_id = line.utility_type_id;
  if (Object.keys(line.manual_amounts).length > 0) {
    body.manual_amounts = Object.fromEntries(Object.entries(line.manual_amounts).map(([id, bani]) => [id, toLei(bani)]));
  }
  body.period_year = period.year;
  body.period_month = period.month;
  return { label, fund: fundOf(label), method: line.method, scopeType: line.scope_type, amount: line.amount, body };
}

/**
 * The preview calls that add up to the month's lists: one per own line of an invoice, else one for the invoice
 * by its column's current method. Invoices without a column are left out, as generation leaves them.
 */
export function simulationItems(expenses: readonly MonthExpense[], columnList: readonly ExpenseCategory[], period: Period): SimulationItem[] {
  const columns = new Map(columnList.map((column) => [column.id, column]));
  const items: SimulationItem[] = [];
  for (const expense of expenses) {
    if (expense.mode === 'lines' && expense.lines.length > 0) {
      for (const line of expense.lines) items.push(lineItem(line, expense, columns, period));
      continue;
    }
    if (expense.category_id === null) continue;
    const column = columns.get(expense.category_id);
    const method = column?.distribution_method || expense.category_method || 'per_apartment';
    const label = column?.name ?? expense.category_name;
    items.push({
      label,
      fund: fundOf(label),
      method,
      scopeType: 'association',
      amount: expense.monthly_amount,
      body: {
        category_id: expense.category_id,
        amount: toLei(expense.monthly_amount),
        scope_type: 'association',
        method,
        // Naming the invoice lets the service apply its own staircases and exclusions, as generation does.
        provider_invoice_id: expense.id,
        period_year: period.year,
        period_month: period.month,
      },
    });
  }
  return items;
}

/** What a preview call answered, as far as the preview reads it. */
export interface LineAnswer {
  amounts?: { apartment_id: unknown; amount: unknown }[];
  total_amount?: unknown;
  allocated_amount?: unknown;
  unallocated_amount?: unknown;
  is_estimate?: unknown;
  method?: unknown;
}

export type LineOutcome = { answer: LineAnswer } | { error: string };

/** One line of "Repartizările cerute serverului"; amounts in bani. */
export interface LineResult {
  label: string;
  method: string;
  scope: string;
  fund: Fund;
  total: number;
  allocated: number;
  unallocated: number;
  estimate: boolean;
  error: string | null;
}

/** One apartment of the preview; amounts in bani. */
export interface PreviewRow {
  apartmentId: number;
  number: string;
  building: string;
  staircase: string;
  expenses: number;
  repair: number;
  rolling: number;
  carried: number;
  penalties: number;
  total: number;
}

export interface PreviewTotals {
  expenses: number;
  repair: number;
  rolling: number;
  carried: number;
  penalties: number;
  total: number;
  unallocated: number;
}

export interface BillPreview {
  period: Period;
  rows: PreviewRow[];
  lines: LineResult[];
  totals: PreviewTotals;
  estimate: boolean;
  unmatchedArrears: number;
}

/** Last month's bill as the arrears read it. */
export interface PreviousBill {
  apartment_id?: unknown;
  apartment?: { id?: unknown; number?: unknown } | null;
  amount_to_pay?: unknown;
}

export interface ActivePenalty {
  apartment_id?: unknown;
  amount?: unknown;
}

export function scopeLabel(scopeType: string): string {
  return isAreaType(scopeType) ? AREA_LIST_LABELS[scopeType] : scopeType;
}

function add(map: Map<number, number>, key: number, bani: number) {
  map.set(key, (map.get(key) ?? 0) + bani);
}

function positiveId(value: unknown): number | null {
  const id = Number(value);
  return value != null && Number.isInteger(id) && id > 0 ? id : null;
}

/**
 * What last month left to pay, per apartment. Numbers repeat across staircases, so a bill is matched by its
 * apartment id; a bill with only a number is matched when exactly one apartment has it, else it is unmatched.
 */
export function arrearsByApartment(bills: readonly PreviousBill[], apartments: readonly Unit[]): { arrears: Map<number, number>; unmatched: number } {
  const byNumber = new Map<string, number[]>();
  for (const unit of apartments) {
    const number = String(unit.number).trim();
    byNumber.set(number, [...(byNumber.get(number) ?? []), unit.id]);
  }
  const arrears = new Map<number, number>();
  let unmatched = 0;
  for (const bill of bills) {
    const bani = toBani(bill.amount_to_pay);
    if (bani <= 0) continue;
    let id = positiveId(bill.apartment_id ?? bill.apartment?.id);
    if (id === null) {
      const raw = bill.apartment?.number;
      const same = byNumber.get(raw == null ? '' : String(raw).trim()) ?? [];
      id = same.length === 1 ? (same[0] ?? null) : null;
    }
    if (id === null) unmatched += 1;
    else add(arrears, id, bani);
  }
  return { arrears, unmatched };
}

export function penaltiesByApartment(penalties: readonly ActivePenalty[]): Map<number, number> {
  const sums = new Map<number, number>();
  for (const penalty of penalties) {
    const id = Number(penalty.apartment_id);
    if (Number.isInteger(id) && id > 0) add(sums, id, toBani(penalty.amount));
  }
  return sums;
}

const collator = new Intl.Collator('ro');

export interface PreviewInput {
  period: Period;
  items: readonly SimulationItem[];
  /** One per item, in the items' order. */
  outcomes: readonly LineOutcome[];
  apartments: readonly Unit[];
  /** Null when last month's bills could not be read: no arrears then. */
  previousBills: readonly PreviousBill[] | null;
  penalties: readonly ActivePenalty[] | null;
}

/** Adds the service's line previews per apartment, with last month's arrears beside them; all sums in bani. */
export function assemblePreview(input: PreviewInput): BillPreview {
  const maps: Record<Fund, Map<number, number>> = { expense: new Map(), repair: new Map(), rolling: new Map() };
  const lines: LineResult[] = input.items.map((item, index) => {
    const outcome = input.outcomes[index] ?? { error: 'Fără răspuns' };
    const base = { label: item.label, scope: scopeLabel(item.scopeType), fund: item.fund };
    if ('error' in outcome) {
      return { ...base, method: item.method, total: item.amount, allocated: 0, unallocated: item.amount, estimate: false, error: outcome.error };
    }
    const { answer } = outcome;
    for (const share of answer.amounts ?? []) {
      const id = Number(share.apartment_id);
      if (Number.isInteger(id) && id > 0) add(maps[item.fund], id, toBani(share.amount));
    }
    const total = answer.total_amount == null ? item.amount : toBani(answer.total_amount);
    const allocated = toBani(answer.allocated_amount);
    return {
      ...base,
      method: typeof answer.method === 'string' && answer.method !== '' ? answer.method : item.method,
      total,
      allocated,
      unallocated: answer.unallocated_amount == null ? total - allocated : toBani(answer.unallocated_amount),
      estimate: answer.is_estimate === true,
      error: null,
    };
  });

  const { arrears, unmatched } = input.previousBills ? arrearsByApartment(input.previousBills, input.apartments) : { arrears: new Map<number, number>(), unmatched: 0 };
  const penalties = input.penalties ? penaltiesByApartment(input.penalties) : new Map<number, number>();
  const units = new Map(input.apartments.map((unit) => [unit.id, unit]));
  const ids = new Set([...maps.expense.keys(), ...maps.repair.keys(), ...maps.rolling.keys()]);

  const rows: PreviewRow[] = [...ids].map((id) => {
    const unit = units.get(id);
    const number = unit ? String(unit.number).trim() : '—';
    const expenses = maps.expense.get(id) ?? 0;
    const repair = maps.repair.get(id) ?? 0;
    const rolling = maps.rolling.get(id) ?? 0;
    const carried = arrears.get(id) ?? 0;
    return {
      apartmentId: id,
      number,
      building: unit?.building?.name || unit?.staircase?.building?.name || '—',
      staircase: unit?.staircase?.name || '—',
      expenses,
      repair,
      rolling,
      carried,
      // Shown for information only: the month's penalties are not part of the total.
      penalties: penalties.get(id) ?? 0,
      total: expenses + repair + rolling + carried,
    };
  });
  // Shares of apartments the register does not know go last.
  const known = (row: PreviewRow) => (units.has(row.apartmentId) ? 0 : 1);
  rows.sort((a, b) => known(a) - known(b) || compareApartmentNumbers(a.number, b.number) || a.apartmentId - b.apartmentId);
  lines.sort((a, b) => collator.compare(a.label, b.label));

  const sum = (pick: (row: PreviewRow) => number) => rows.reduce((total, row) => total + pick(row), 0);
  return {
    period: input.period,
    rows,
    lines,
    totals: {
      expenses: sum((row) => row.expenses),
      repair: sum((row) => row.repair),
      rolling: sum((row) => row.rolling),
      carried: sum((row) => row.carried),
      penalties: sum((row) => row.penalties),
      total: sum((row) => row.total),
      unallocated: lines.reduce((total, line) => total + line.unallocated, 0),
    },
    estimate: lines.some((line) => line.estimate),
    unmatchedArrears: unmatched,
  };
}

/** A line needs a look when it failed or left at least one ban unallocated. */
export function lineHasProblem(line: LineResult): boolean {
  return line.error !== null || line.unallocated >= 1;
}

/** The preview's search: every typed word in the apartment number, building or staircase. */
export function filterPreviewRows(rows: readonly PreviewRow[], search: string): readonly PreviewRow[] {
  const words = foldText(search).split(/\s+/).filter(Boolean);
  if (words.length === 0) return rows;
  return rows.filter((row) => {
    const haystack = foldText(`${row.number} ${row.building} ${row.staircase}`);
    return words.every((word) => haystack.includes(word));
  });
}

/** Typing "șterge" or "sterge", in any case and with blanks around it, confirms a deletion. */
export function isDeleteConfirmation(typed: string): boolean {
  return foldText(typed).trim() === 'sterge';
}
