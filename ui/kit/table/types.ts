import type { ReactNode } from 'react';
import type { Tone } from '../tone';
import type { ColumnPriority } from './columnLayout';
import type { RowKey } from './rowSelection';
import type { SortState, SortValue } from './sortRows';

export type DataTableColumn<T> = {
  key: string;
  header: ReactNode;
  /** Text for measuring, the secondary line and the tooltip; defaults to a text header. */
  label?: string;
  shortLabel?: string;
  headerTitle?: string;
  /** The widest typical cell text. */
  sample?: string;
  width?: number;
  minWidth?: number;
  maxWidth?: number;
  /** Share of spare width; `grow` means 1. */
  flex?: number;
  grow?: boolean;
  priority?: ColumnPriority;
  hideable?: boolean;
  numeric?: boolean;
  align?: 'left' | 'center' | 'right';
  identity?: boolean;
  sortValue?: (row: T) => SortValue;
  descendingFirst?: boolean;
  cell?: (row: T, index: number) => ReactNode;
  cellTone?: (row: T) => Tone | undefined;
  footer?: ReactNode;
  class?: string;
};

export type DataTableHandle<T> = {
  scrollToIndex(index: number, alignment?: 'auto' | 'start' | 'center' | 'end'): void;
  scrollToTop(): void;
  focus(): void;
  /** The rows in their shown (sorted) order. */
  readonly rows: readonly T[];
  readonly lastVisibleIndex: number;
};

export type DataTableProps<T> = {
  rows: readonly T[];
  columns: readonly DataTableColumn<T>[];
  rowKey: (row: T, index: number) => RowKey;
  defaultSort?: SortState | null;
  /** Controlled sort: the table only reports clicks through `onSortChange`. */
  sort?: SortState | null;
  onSortChange?: (sort: SortState | null) => void;
  sortRemovable?: boolean;
  /** The caller already sorted the rows. */
  manualSort?: boolean;
  tieBreak?: (a: T, b: T) => number;
  selectable?: boolean;
  selected?: ReadonlySet<RowKey>;
  onSelectionChange?: (selected: Set<RowKey>) => void;
  /** The row shown in a side sheet. */
  activeRowKey?: RowKey | null;
  rowTone?: (row: T) => Tone | undefined;
  rowHeight?: number;
  secondaryRow?: boolean;
  frozenFirstColumn?: boolean;
  maxVisibleColumns?: number;
  footer?: ReactNode;
  loading?: boolean;
  empty?: ReactNode;
  emptyLabel?: string;
  overscan?: number;
  onNearEnd?: () => void;
  nearEndRows?: number;
  onRowClick?: (row: T, index: number) => void;
  onRowOpen?: (row: T, index: number) => void;
  onCursorChange?: (row: T | null, index: number | null) => void;
  onHiddenChange?: (hiddenKeys: string[]) => void;
  handle?: (handle: DataTableHandle<T>) => void;
  ariaLabel?: string;
};
