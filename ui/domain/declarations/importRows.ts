import type { ColumnMap } from './personColumns';
import type { DeclarationUnit } from './declarationUnits';
import { foldText } from '../../core/text';
import { candidatesFor, normalizeApartment, normalizePlace, parsePersons } from './personMatching';
import { cleanName, splitNames } from './residentRows';

export type RowStatus = 'ready' | 'unchanged' | 'blank' | 'notfound' | 'ambiguous' | 'invalid' | 'duplicate' | 'excluded' | 'confirm';

export const STATUS_LABELS: Record<RowStatus, string> = {
  ready: 'Gata',
  unchanged: 'Neschimbat',
  blank: 'Necompletat',
  notfound: 'Apartament negăsit',
  ambiguous: 'Ambiguu',
  invalid: 'Valoare invalidă',
  duplicate: 'Duplicat în fișier',
  excluded: 'Exclus',
  confirm: 'De confirmat',
};

/** Not sent, and counted "cu probleme". */
export const PROBLEM_STATUSES: ReadonlySet<RowStatus> = new Set(['notfound', 'ambiguous', 'invalid', 'duplicate', 'confirm']);

export const MAX_IMPORT_ROWS = 5000;

/** What the text recognition says about one row it read; the snippet has its personal codes hidden. */
export interface OcrDetail {
  /** 0…1, on the service's scale. */
  confidence: number;
  /** 1-based page of the uploaded document. */
  page: number;
  snippet: string;
  lowConfidence: boolean;
}

/** Confidence from 90 % up reads as sure; below it the value is shown in warning tones. */
export const SURE_CONFIDENCE = 0.9;

export const confidencePercent = (confidence: number) => Math.round(confidence * 100);

/** The person cells of one source row, read only when residents are imported. */
export interface PersonCells {
  source: number;
  name: string;
  firstName: string;
  role: string;
  since: string;
  phone: string;
}

export interface ImportRow {
  /** 1-based row number in the file (the first one of a merged row). */
  source: number;
  apartment: string;
  building: string;
  staircase: string;
  persons: string;
  candidates: number[];
  problem: string | null;
  /** The rows with a name, each with its person cells. */
  people: PersonCells[];
  /** Every source row of a merged row, in file order; empty for a row read alone. */
  merged: number[];
  /** Set for rows read by text recognition. */
  ocr?: OcrDetail;
}

export interface RowOverride {
  apartmentId?: number;
  persons?: string;
  excluded?: boolean;
  /** The user checked a low-confidence value against the document and kept it. */
  confirmed?: boolean;
}

export interface RowResult {
  row: ImportRow;
  status: RowStatus;
  message: string;
  apartmentId: number | null;
  value: number | null;
}

const cell = (row: string[], column: number | undefined) => (column === undefined ? '' : (row[column] ?? '').trim());

/** The rows after the header (at most 5000), skipping those with nothing to say; `ocr` is keyed by the row's index in `rows`. */
export function importRows(
  rows: string[][],
  headerIndex: number,
  map: ColumnMap,
  units: DeclarationUnit[],
  ocr?: ReadonlyMap<number, OcrDetail>,
): ImportRow[] {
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
    const source = index + 1;
    const people = name
      ? [{ source, name, firstName: cell(row, map.firstName), role: cell(row, map.role), since: cell(row, map.since), phone: cell(row, map.phone) }]
      : [];
    const detail = ocr?.get(index);
    result.push({ source, apartment, building, staircase, persons, candidates: ids, problem, people, merged: [], ...(detail ? { ocr: detail } : {}) });
  }
  return result;
}

const rowKey = (row: ImportRow) => [normalizeApartment(row.apartment), normalizePlace(row.building), normalizePlace(row.staircase)].join('\u0000');
/** A persons cell compared by its number when it reads as one ("3" and "3,0" agree). */
const personsKey = (text: string) => {
  const parsed = parsePersons(text);
  return parsed.value !== null ? String(parsed.value) : text.trim();
};
/** One person per name however its words are ordered or written. */
const nameKey = (name: string) => foldText(cleanName(name)).split(/[^a-z0-9]+/).filter(Boolean).sort().join(' ');

/**
 * Rows of one apartment (same number, building and staircase) become one when they agree on the persons
 * value, or carry none but names: the persons are then the distinct names. Rows that disagree stay apart, for
 * the user to choose.
 */
export function mergeRows(rows: ImportRow[]): ImportRow[] {
  const groups = new Map<string, ImportRow[]>();
  for (const row of rows) {
    if (normalizeApartment(row.apartment) === '') continue;
    const key = rowKey(row);
    groups.set(key, [...(groups.get(key) ?? []), row]);
  }
  const into = new Map<ImportRow, ImportRow | null>();
  for (const group of groups.values()) {
    if (group.length < 2) continue;
    const values = new Set(group.map((row) => row.persons).filter((text) => text !== '').map(personsKey));
    const people = group.flatMap((row) => row.people);
    if (values.size > 1 || (values.size === 0 && people.length === 0)) continue;
    const [first] = group as [ImportRow, ...ImportRow[]];
    const names = new Set(people.flatMap((person) => splitNames(person.name)).map(nameKey).filter(Boolean));
    const persons = values.size === 1 ? (group.find((row) => row.persons !== '')?.persons ?? '') : String(names.size);
    // The least sure reading speaks for the merged row: its page is the one worth checking.
    const details = group.flatMap((row) => (row.ocr ? [row.ocr] : []));
    const least = details.reduce<OcrDetail | undefined>((worst, detail) => (!worst || detail.confidence < worst.confidence ? detail : worst), undefined);
    const ocr = least ? { ocr: { ...least, lowConfidence: details.some((detail) => detail.lowConfidence) } } : {};
    into.set(first, { ...first, persons, people, merged: group.map((row) => row.source), ...ocr });
    for (const row of group.slice(1)) into.set(row, null);
  }
  return rows.flatMap((row) => {
    const merged = into.get(row);
    return merged === undefined ? [row] : merged ? [merged] : [];
  });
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
    if (row.ocr?.lowConfidence && !override.confirmed && override.persons === undefined)
      return {
        row,
        apartmentId,
        value: parsed.value,
        status: 'confirm',
        message: `Încredere mică (${confidencePercent(row.ocr.confidence)}%). Verifică sursa și confirmă sau corectează valoarea.`,
      };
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

const STATUS_ORDER: RowStatus[] = ['ready', 'unchanged', 'blank', 'notfound', 'ambiguous', 'invalid', 'duplicate', 'confirm', 'excluded'];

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
