export type SortDirection = 'asc' | 'desc';
export type SortState = { key: string; dir: SortDirection };
export type SortValue = string | number | boolean | null | undefined | Date;

// Romanian order (ă after a, ș after s), "Ap. 2" before "Ap. 10", case and foreign accents ignored.
const collator = new Intl.Collator('ro', { numeric: true, sensitivity: 'base' });

export function isEmptySortValue(value: unknown): boolean {
  return value === null || value === undefined || value === '';
}

/** Ascending order of two non-empty sort values. */
export function compareSortValues(a: SortValue, b: SortValue): number {
  if (typeof a === 'number' && typeof b === 'number') return a - b;
  if (typeof a === 'boolean' && typeof b === 'boolean') return Number(a) - Number(b);
  if (a instanceof Date && b instanceof Date) return a.getTime() - b.getTime();
  return collator.compare(String(a), String(b));
}

/**
 * Rows ordered by one sort value. Empty values go last in both directions and keep their order;
 * ties go to `tieBreak`, then to the given order.
 */
export function sortRows<T>(
  rows: readonly T[],
  sortValue: (row: T) => SortValue,
  dir: SortDirection,
  tieBreak?: (a: T, b: T) => number,
): T[] {
  const sign = dir === 'desc' ? -1 : 1;
  // Values are read once per row: sort values may be computed (dates, sums) and a sort calls them n log n times.
  const filled: Array<{ row: T; value: SortValue; index: number }> = [];
  const empty: T[] = [];
  rows.forEach((row, index) => {
    const value = sortValue(row);
    if (isEmptySortValue(value)) empty.push(row);
    else filled.push({ row, value, index });
  });
  filled.sort(
    (a, b) =>
      sign * compareSortValues(a.value, b.value) || (tieBreak ? tieBreak(a.row, b.row) : 0) || a.index - b.index,
  );
  return [...filled.map((entry) => entry.row), ...empty];
}

/** The sort after a click on a sortable header: first direction, other direction, then none (or first again). */
export function nextSort(
  current: SortState | null,
  key: string,
  descendingFirst: boolean,
  sortRemovable: boolean,
): SortState | null {
  const first: SortDirection = descendingFirst ? 'desc' : 'asc';
  const other: SortDirection = descendingFirst ? 'asc' : 'desc';
  if (!current || current.key !== key) return { key, dir: first };
  if (current.dir === first) return { key, dir: other };
  return sortRemovable ? null : { key, dir: first };
}
