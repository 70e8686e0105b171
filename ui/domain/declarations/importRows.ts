import type { ColumnMap } from './personColumns';
import type { DeclarationUnit } from './declarationUnits';
import { candidatesFor, parsePersons } from './personMatching';

export type RowStatus = 'ready' | 'unchanged' | 'blank' | 'notfound' | 'ambiguous' | 'invalid' | 'duplicate' | 'excluded';

export const STATUS_LABELS: Record<RowStatus, string> = {
  ready: 'Gata',
  unchanged: 'Neschimbat',
  blank: 'Necompletat',
  notfound: 'Apartament negăsit',
  ambiguous: 'Ambiguu',
  invalid: 'Valoare invalidă',
  duplicate: 'Duplicat în fișier',
  excluded: 'Exclus',
};

/** Not sent, and counted "cu probleme". */
export const PROBLEM_STATUSES: ReadonlySet<RowStatus> = new Set(['notfound', 'ambiguous', 'invalid', 'duplicate']);

export const MAX_IMPORT_ROWS = 5000;

export interface ImportRow {
  /** 1-based row number in the file. */
  source: number;
  apartment: string;
  building: string;
  staircase: string;
  persons: string;
  candidates: number[];
  problem: string | null;
}

export interface RowOverride {
  apartmentId?: number;
  persons?: string;
  excluded?: boolean;
}

export interface RowResult {
  row: ImportRow;
  status: RowStatus;
  message: string;
  apartmentId: number | null;
  value: number | null;
}

const cell = (row: string[], column: number | undefined) => (column === undefined ? '' : (row[column] ?? '').trim());

/** The rows after the header (at most 5000), skipping those with nothing to say. */
export function importRows(rows: string[][], headerIndex: number, map: ColumnMap, units: DeclarationUnit[]): ImportRow[] {
  const result: ImportRow[] = [];
  for (let index = headerIndex + 1; index < rows.length && result.length < MAX_IMPORT_ROWS; index += 1) {
    const row = rows[index] ?? [];
    const apartment = cell(row, map.apartment);
    const building = cell(row, map.building);
    const staircase = cell(row, map.staircase);
    const persons = cell(row, map.persons);
    const name = cell(row, map.name);
    if (!apartment && !building && !staircase && !persons && !name) continue;
    const { ids, problem } = candidatesFor(units, apartment, building, staircase);
    result.push({ source: index + 1, apartment, building, staircase, persons, candidates: ids, problem });
  }
  return result;
}

/**
 * Each row's status in order (excluded, apartment, value, unchanged, ready); then apartments reached by two or
 * more sendable rows turn those rows into duplicates. `currentMonth` says whether the period is this month, the
 * only one where a value equal to the current persons is "unchanged".
 */
export function rowResults(
  rows: ImportRow[],
  overrides: ReadonlyMap<number, RowOverride>,
  units: ReadonlyMap<number, DeclarationUnit>,
  currentMonth: boolean,
): RowResult[] {
  const results = rows.map((row): RowResult => {
    const override = overrides.get(row.source) ?? {};
    const base = { row, apartmentId: null, value: null };
    if (override.excluded) return { ...base, status: 'excluded', message: 'Rândul nu se trimite.' };
    const apartmentId = override.apartmentId ?? (row.candidates.length === 1 ? (row.candidates[0] ?? null) : null);
    if (apartmentId === null && row.candidates.length > 1)
      return { ...base, status: 'ambiguous', message: `${row.candidates.length} apartamente cu acest număr. Alege unul sau exclude rândul.` };
    if (apartmentId === null) return { ...base, status: 'notfound', message: row.problem ?? 'Apartamentul nu a fost găsit.' };
    const parsed = parsePersons(override.persons ?? row.persons);
    if (parsed.problem) return { ...base, apartmentId, status: 'invalid', message: parsed.problem };
    if (parsed.value === null) return { ...base, apartmentId, status: 'blank', message: 'Nu există valoare; apartamentul rămâne cum e.' };
    if (currentMonth && units.get(apartmentId)?.persons === parsed.value)
      return { row, apartmentId, value: parsed.value, status: 'unchanged', message: 'Aceeași valoare ca cea declarată acum.' };
    return { row, apartmentId, value: parsed.value, status: 'ready', message: 'Se trimite.' };
  });
  const byApartment = new Map<number, RowResult[]>();
  for (const result of results) {
    if ((result.status !== 'ready' && result.status !== 'unchanged') || result.apartmentId === null) continue;
    byApartment.set(result.apartmentId, [...(byApartment.get(result.apartmentId) ?? []), result]);
  }
  for (const group of byApartment.values()) {
    if (group.length < 2) continue;
    for (const result of group) {
      const others = group.filter((other) => other !== result).map((other) => other.row.source);
      result.status = 'duplicate';
      result.message = `Apare și pe rândul ${others.join(', ')}. Păstrează un singur rând.`;
    }
  }
  return results;
}

/** "Toate", "Cu probleme", or one status. */
export type StatusFilter = 'all' | 'problems' | RowStatus;

const STATUS_ORDER: RowStatus[] = ['ready', 'unchanged', 'blank', 'notfound', 'ambiguous', 'invalid', 'duplicate', 'excluded'];

export function matchesFilter(result: RowResult, filter: StatusFilter): boolean {
  if (filter === 'all') return true;
  if (filter === 'problems') return PROBLEM_STATUSES.has(result.status);
  return result.status === filter;
}

/** The filters with their counts: all, problems, then each status that occurs. */
export function statusFilters(results: RowResult[]): { value: StatusFilter; label: string; count: number }[] {
  const counts = new Map<RowStatus, number>();
  for (const result of results) counts.set(result.status, (counts.get(result.status) ?? 0) + 1);
  const problems = results.filter((result) => PROBLEM_STATUSES.has(result.status)).length;
  return [
    { value: 'all' as StatusFilter, label: `Toate (${results.length})`, count: results.length },
    { value: 'problems' as StatusFilter, label: `Cu probleme (${problems})`, count: problems },
    ...STATUS_ORDER.flatMap((status) => {
      const count = counts.get(status) ?? 0;
      return count > 0 ? [{ value: status as StatusFilter, label: `${STATUS_LABELS[status]} (${count})`, count }] : [];
    }),
  ];
}
