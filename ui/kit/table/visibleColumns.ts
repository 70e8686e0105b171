import type { CSSProperties, ReactNode } from 'react';
import type { ColumnLayout, ColumnSlot, LayoutColumn } from './columnLayout';
import type { DataTableColumn } from './types';

export type PlacedColumn<T> = { column: DataTableColumn<T>; slot: ColumnSlot };

/** The columns drawn in the row, in order, each with its slot. */
export function placedColumns<T>(columns: readonly DataTableColumn<T>[], layout: ColumnLayout): PlacedColumn<T>[] {
  return columns.flatMap((column, i) => {
    const slot = layout.slots[i];
    return slot && slot.width > 0 ? [{ column, slot }] : [];
  });
}

/** The CSS grid columns of every row: selection, columns, toggle, filler. */
export function gridTemplate<T>(placed: readonly PlacedColumn<T>[], layout: ColumnLayout): string {
  const tracks: string[] = [];
  if (layout.selectionWidth > 0) tracks.push(`${layout.selectionWidth}px`);
  for (const { slot } of placed) tracks.push(`${slot.width}px`);
  if (layout.toggleWidth > 0) tracks.push(`${layout.toggleWidth}px`);
  if (layout.filler > 0) tracks.push(`${layout.filler}px`);
  return tracks.join(' ');
}

/** Label of a column in measuring, tooltips and the secondary line. */
export function columnLabel<T>(column: DataTableColumn<T>): string | undefined {
  return column.label ?? (typeof column.header === 'string' ? column.header : undefined);
}

/** Text alignment of a column's cells. */
export function columnAlign<T>(column: DataTableColumn<T>): 'left' | 'center' | 'right' {
  return column.align ?? (column.numeric ? 'right' : 'left');
}

/** Cell content: the column's renderer, else the row's field of the same name. */
export function cellContent<T>(column: DataTableColumn<T>, row: T, index: number): ReactNode {
  if (column.cell) return column.cell(row, index);
  const value = (row as Record<string, unknown>)[column.key];
  return value == null ? '' : String(value);
}

/** Sticky placement of a frozen cell. */
export function frozenStyle(left: number | null): CSSProperties | undefined {
  return left === null ? undefined : { left };
}

/** What the layout algorithm needs of a column definition. */
export function toLayoutColumn<T>(column: DataTableColumn<T>): LayoutColumn {
  return {
    ...column,
    label: columnLabel(column),
    flex: column.flex ?? (column.grow ? 1 : 0),
    sortable: Boolean(column.sortValue),
  };
}
