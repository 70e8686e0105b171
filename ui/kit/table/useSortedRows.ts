import { useCallback, useMemo, useState } from 'react';
import { nextSort, sortRows, type SortState } from './sortRows';
import type { DataTableColumn } from './types';

type SortOptions<T> = {
  rows: readonly T[];
  columns: readonly DataTableColumn<T>[];
  defaultSort?: SortState | null;
  sort?: SortState | null;
  onSortChange?: (sort: SortState | null) => void;
  sortRemovable: boolean;
  manualSort?: boolean;
  tieBreak?: (a: T, b: T) => number;
};

/** The shown sort (own or controlled), the rows in that order, and the header-click handler. */
export function useSortedRows<T>(options: SortOptions<T>) {
  const { rows, columns, sort: controlled, onSortChange, sortRemovable, manualSort, tieBreak } = options;
  const [own, setOwn] = useState<SortState | null>(options.defaultSort ?? null);
  const isControlled = controlled !== undefined;
  const sort = isControlled ? controlled : own;

  const sortColumn = sort ? columns.find((column) => column.key === sort.key) : undefined;
  const sortValue = sortColumn?.sortValue;
  const dir = sort?.dir;
  // Keyed on the direction, not the sort object: a controlled sort is often a fresh object on every render.
  const sorted = useMemo(
    () => (!dir || manualSort || !sortValue ? rows : sortRows(rows, sortValue, dir, tieBreak)),
    [rows, dir, manualSort, sortValue, tieBreak],
  );

  const toggleSort = useCallback(
    (column: DataTableColumn<T>) => {
      const next = nextSort(sort, column.key, Boolean(column.descendingFirst), sortRemovable);
      if (!isControlled) setOwn(next);
      onSortChange?.(next);
    },
    [sort, sortRemovable, isControlled, onSortChange],
  );

  return { sort, sorted, toggleSort };
}
