import type { ReactNode } from 'react';
import { cx } from '../cx';
import type { ColumnLayout } from './columnLayout';
import { columnAlign, frozenStyle, type PlacedColumn } from './visibleColumns';

type FooterRowProps<T> = {
  placed: readonly PlacedColumn<T>[];
  layout: ColumnLayout;
  template: string;
  rowIndex: number;
  /** The table's own footer: across the row without column footers, else in the first free cell. */
  footer: ReactNode;
};

export function FooterRow<T>({ placed, layout, template, rowIndex, footer }: FooterRowProps<T>) {
  const columnFooters = placed.some(({ column }) => column.footer != null);
  if (!columnFooters) {
    return (
      <div role="row" aria-rowindex={rowIndex} className="table__row table__row--foot">
        <div role="gridcell" className="table__cell table__foot-span" style={{ paddingLeft: layout.selectionWidth + 12 }}>
          {footer}
        </div>
      </div>
    );
  }
  const firstFree = footer != null ? placed.findIndex(({ column }) => column.footer == null) : -1;
  return (
    <div role="row" aria-rowindex={rowIndex} className="table__row table__row--foot" style={{ gridTemplateColumns: template }}>
      {layout.selectionWidth > 0 && <div role="presentation" className={cx('table__cell', layout.frozen && 'is-frozen table__select')} />}
      {placed.map(({ column, slot }, i) => (
        <div
          key={column.key}
          role="gridcell"
          className={cx(
            'table__cell',
            `is-${columnAlign(column)}`,
            column.numeric && 'is-numeric',
            slot.frozenLeft !== null && 'is-frozen',
            slot.lastFrozen && 'is-last-frozen',
          )}
          style={frozenStyle(slot.frozenLeft)}
        >
          {i === firstFree ? footer : column.footer}
        </div>
      ))}
      {layout.toggleWidth > 0 && <div role="presentation" className="table__cell" />}
      {layout.filler > 0 && <div role="presentation" className="table__cell table__filler" />}
    </div>
  );
}
