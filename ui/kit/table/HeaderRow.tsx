import { Checkbox } from '../Checkbox';
import { cx } from '../cx';
import { IconChevronDown, IconChevronUp, IconChevronsUpDown } from '../icons';
import type { ColumnLayout } from './columnLayout';
import type { HeaderCheck } from './rowSelection';
import type { SortState } from './sortRows';
import type { DataTableColumn } from './types';
import { columnAlign, columnLabel, frozenStyle, type PlacedColumn } from './visibleColumns';

type HeaderRowProps<T> = {
  placed: readonly PlacedColumn<T>[];
  layout: ColumnLayout;
  template: string;
  sort: SortState | null;
  onSort: (column: DataTableColumn<T>) => void;
  check: HeaderCheck;
  onToggleAll: () => void;
  onToggleExpanded: () => void;
};

const ARIA_SORT = { asc: 'ascending', desc: 'descending' } as const;

export function HeaderRow<T>({ placed, layout, template, sort, onSort, check, onToggleAll, onToggleExpanded }: HeaderRowProps<T>) {
  return (
    <div role="row" aria-rowindex={1} className="table__row table__row--head" style={{ gridTemplateColumns: template }}>
      {layout.selectionWidth > 0 && (
        <div role="columnheader" className={cx('table__cell table__select', layout.frozen && 'is-frozen')}>
          <Checkbox
            checked={check === 'all'}
            indeterminate={check === 'some'}
            ariaLabel={check === 'all' ? 'Deselectează tot' : 'Selectează tot'}
            onChange={onToggleAll}
          />
        </div>
      )}
      {placed.map(({ column, slot }) => {
        const label = columnLabel(column);
        const sortable = Boolean(column.sortValue);
        const dir = sort?.key === column.key ? sort.dir : null;
        const title = slot.showShort ? label : (column.headerTitle ?? label);
        const content = slot.showShort ? column.shortLabel : column.header;
        return (
          <div
            key={column.key}
            role="columnheader"
            aria-sort={sortable ? (dir ? ARIA_SORT[dir] : 'none') : undefined}
            title={title}
            className={cx(
              'table__cell table__head-cell',
              `is-${columnAlign(column)}`,
              slot.frozenLeft !== null && 'is-frozen',
              slot.lastFrozen && 'is-last-frozen',
              column.class,
            )}
            style={frozenStyle(slot.frozenLeft)}
          >
            {sortable ? (
              <button type="button" className={cx('table__sort', dir && 'is-sorted')} onClick={() => onSort(column)}>
                <span className="table__head-text">{content}</span>
                <span className="table__sort-icon" aria-hidden="true">
                  {dir === 'asc' ? <IconChevronUp size={13} /> : dir === 'desc' ? <IconChevronDown size={13} /> : <IconChevronsUpDown size={13} />}
                </span>
              </button>
            ) : (
              <span className="table__head-text">{content}</span>
            )}
          </div>
        );
      })}
      {layout.toggle && (
        <div role="columnheader" className="table__cell table__head-cell table__toggle">
          <button type="button" className="table__toggle-button" aria-expanded={layout.toggle.expanded} onClick={onToggleExpanded}>
            {layout.toggle.expanded ? 'Ascunde' : `+ ${layout.toggle.count} ${layout.toggle.count === 1 ? 'coloană' : 'coloane'}`}
          </button>
        </div>
      )}
      {layout.filler > 0 && <div role="presentation" className="table__cell table__filler" />}
    </div>
  );
}
