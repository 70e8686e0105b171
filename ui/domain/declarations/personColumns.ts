import { foldText } from '../../core/text';

export type ColumnRole = 'firstName' | 'name' | 'role' | 'since' | 'phone' | 'persons' | 'building' | 'staircase' | 'apartment';
export type ColumnMap = Partial<Record<ColumnRole, number>>;

/** Header text folded: no diacritics, lower case, letters and digits only. */
export const normalizeHeader = (text: string) => foldText(text).replace(/[^a-z0-9]/g, '');

const NAME_WORDS = ['nume', 'numele', 'numesiprenume', 'numeprenume', 'titular', 'declarant', 'locatar', 'locatarul'];
const ROLE_WORDS = ['calitate', 'calitatea', 'statut', 'rol', 'tip', 'tiplocatar'];
const SINCE_WORDS = ['dela', 'dindata', 'datamutarii', 'datamutare', 'mutatdin', 'locuiestedin', 'incepand', 'inceputul', 'since', 'data'];
const PHONE_WORDS = ['telefon', 'tel', 'mobil', 'nrtelefon', 'numartelefon', 'gsm', 'contact'];
const PERSON_PARTS = ['pers', 'locatar', 'occupant', 'membri', 'nrloc', 'chirias'];
const BUILDING_STARTS = ['bloc', 'bl', 'corp', 'cladire', 'imobil'];
const STAIRCASE_STARTS = ['scara', 'scari', 'sc', 'tronson', 'intrare'];
const APARTMENT_WORDS = ['ap', 'apt', 'nrap', 'nrapt', 'numarap', 'numarapt', 'nr', 'numar', 'nrapart'];

/** The role a header names, checked in a fixed order so that "Nr. persoane" is persons, not apartment. */
export function headerRole(text: string): ColumnRole | null {
  const h = normalizeHeader(text);
  if (h === '') return null;
  if (h.startsWith('prenume')) return 'firstName';
  // "Nume locatar nou", the wizard's own template column, names people: it is not a persons count.
  if (NAME_WORDS.includes(h) || h.startsWith('nume')) return 'name';
  if (ROLE_WORDS.includes(h)) return 'role';
  if (SINCE_WORDS.includes(h)) return 'since';
  if (PHONE_WORDS.includes(h)) return 'phone';
  if (PERSON_PARTS.some((part) => h.includes(part))) return 'persons';
  if (BUILDING_STARTS.some((start) => h.startsWith(start))) return 'building';
  if (STAIRCASE_STARTS.some((start) => h.startsWith(start))) return 'staircase';
  if (h.includes('apart') || APARTMENT_WORDS.includes(h)) return 'apartment';
  return null;
}

/** The roles of a header row: the first column wins, except that a plain "nr" yields to a later apartment column. */
export function mapColumns(header: string[]): ColumnMap {
  const map: ColumnMap = {};
  let genericApartment = false;
  header.forEach((text, column) => {
    const role = headerRole(text);
    if (!role) return;
    const generic = role === 'apartment' && ['nr', 'numar'].includes(normalizeHeader(text));
    if (map[role] === undefined) {
      map[role] = column;
      if (role === 'apartment') genericApartment = generic;
    } else if (role === 'apartment' && genericApartment && !generic) {
      map.apartment = column;
      genericApartment = false;
    }
  });
  return map;
}

export function headerScore(map: ColumnMap): number {
  return (map.apartment !== undefined ? 3 : 0) + (map.persons !== undefined ? 3 : 0) + (map.building !== undefined ? 1 : 0) + (map.staircase !== undefined ? 1 : 0);
}

/** The best header among the first 30 rows; the earliest on a tie. Null when no row names any column. */
export function findHeader(rows: string[][]): { index: number; map: ColumnMap; score: number } | null {
  let best: { index: number; map: ColumnMap; score: number } | null = null;
  rows.slice(0, 30).forEach((row, index) => {
    const map = mapColumns(row);
    const score = headerScore(map);
    if (score > 0 && (!best || score > best.score)) best = { index, map, score };
  });
  return best;
}

/** "A", "B", … "Z", "AA" as in spreadsheets. */
export function columnLetter(index: number): string {
  let letters = '';
  for (let n = index + 1; n > 0; n = Math.floor((n - 1) / 26)) letters = String.fromCharCode(65 + ((n - 1) % 26)) + letters;
  return letters;
}

/** The roles the user can point at another column, with the names the wizard shows for them. */
export const MAPPED_ROLES: { role: ColumnRole; label: string }[] = [
  { role: 'apartment', label: 'Apartament' },
  { role: 'persons', label: 'Nr. persoane' },
  { role: 'building', label: 'Bloc' },
  { role: 'staircase', label: 'Scară' },
  { role: 'name', label: 'Nume' },
];

/** The columns only the residents need, offered when they are imported. */
export const RESIDENT_ROLES: { role: ColumnRole; label: string }[] = [
  { role: 'firstName', label: 'Prenume' },
  { role: 'role', label: 'Calitate' },
  { role: 'since', label: 'Data mutării' },
  { role: 'phone', label: 'Telefon' },
];

export interface Choice {
  value: number;
  label: string;
}

const HEADER_ROWS = 30;

/** The rows that can serve as header ("Rândul {n} · {first text}"); rows with no text at all are left out. */
export function headerRowChoices(rows: string[][]): Choice[] {
  return rows.slice(0, HEADER_ROWS).flatMap((row, index) => {
    const first = row.find((text) => text.trim() !== '');
    return first === undefined ? [] : [{ value: index, label: `Rândul ${index + 1} · ${first.trim()}` }];
  });
}

/** Every column the table has, "{letter} · {header}" (the letter alone under an empty header). */
export function columnChoices(rows: string[][], headerIndex: number): Choice[] {
  const header = rows[headerIndex] ?? [];
  const width = rows.reduce((widest, row) => Math.max(widest, row.length), 0);
  return Array.from({ length: width }, (_, column) => {
    const text = (header[column] ?? '').trim();
    return { value: column, label: text ? `${columnLetter(column)} · ${text}` : columnLetter(column) };
  });
}

/**
 * Points a role at a column (or at none). A column serves one role: whatever else pointed at it lets go, so a
 * correction never leaves the same cells read twice, as persons and as building.
 */
export function remapColumn(map: ColumnMap, role: ColumnRole, column: number | null): ColumnMap {
  const next: ColumnMap = {};
  for (const [other, at] of Object.entries(map) as [ColumnRole, number][]) if (other !== role && at !== column) next[other] = at;
  if (column !== null) next[role] = column;
  return next;
}
