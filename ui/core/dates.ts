export const MONTH_NAMES = [
  'Ianuarie',
  'Februarie',
  'Martie',
  'Aprilie',
  'Mai',
  'Iunie',
  'Iulie',
  'August',
  'Septembrie',
  'Octombrie',
  'Noiembrie',
  'Decembrie',
] as const;

const MONTH_SHORT = ['ian.', 'feb.', 'mar.', 'apr.', 'mai', 'iun.', 'iul.', 'aug.', 'sept.', 'oct.', 'nov.', 'dec.'];

const DAY_MS = 86_400_000;
const EMPTY = '—';

function monthEntry<T>(list: readonly T[], month: number): T | undefined {
  return Number.isInteger(month) && month >= 1 && month <= 12 ? list[month - 1] : undefined;
}

/** "Martie" for 3; anything else as text. */
export function monthName(month: number): string {
  return monthEntry(MONTH_NAMES, month) ?? String(month);
}

/** "mar." for 3; anything else as text. */
export function monthShort(month: number): string {
  return monthEntry(MONTH_SHORT, month) ?? String(month);
}

/** "Martie 2024" */
export function periodLabel(year: number, month: number): string {
  return `${monthName(month)} ${year}`;
}

/** "mar. 2024" */
export function periodShort(year: number, month: number): string {
  return `${monthShort(month)} ${year}`;
}

/** A number that orders periods and makes month arithmetic a subtraction. */
export function periodIndex(year: number, month: number): number {
  return year * 12 + month;
}

function dateParts(iso: string): string[] {
  return iso.slice(0, 10).split('-');
}

/** "05.03.2024" from an ISO date or timestamp; other text unchanged. */
export function formatDate(iso: string | null | undefined): string {
  if (!iso) return EMPTY;
  const parts = dateParts(iso);
  if (parts.length !== 3) return iso;
  const [year, month, day] = parts;
  return `${day}.${month}.${year}`;
}

/** "5 martie 2024"; a date it cannot read falls back to `formatDate`. */
export function formatDateLong(iso: string | null | undefined): string {
  if (!iso) return EMPTY;
  const parts = dateParts(iso);
  if (parts.length !== 3) return formatDate(iso);
  const [, month, day] = parts.map((part) => Number(part)) as [number, number, number];
  const name = monthEntry(MONTH_NAMES, month);
  if (name === undefined || !Number.isInteger(day)) return formatDate(iso);
  return `${day} ${name.toLowerCase()} ${parts[0]}`;
}

/** Whole days from today (local calendar) to the date; negative in the past; null when not a date. */
export function daysFromToday(iso: string | null | undefined): number | null {
  if (!iso) return null;
  const parts = dateParts(iso);
  if (parts.length !== 3 || !parts.every((part) => /^\d+$/.test(part))) return null;
  const [year, month, day] = parts.map(Number) as [number, number, number];
  const today = new Date();
  const target = Date.UTC(year, month - 1, day);
  const start = Date.UTC(today.getFullYear(), today.getMonth(), today.getDate());
  return Math.round((target - start) / DAY_MS);
}
