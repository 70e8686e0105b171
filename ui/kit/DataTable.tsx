import { useCallback, useEffect, useId, useLayoutEffect, useMemo, useRef, useState, type KeyboardEvent, type MouseEvent } from 'react';
import { useVirtualizer } from '@tanstack/react-virtual';
import { cx } from './cx';
import { Skeleton } from './Skeleton';
import { BodyRow } from './table/BodyRow';
import { computeColumnLayout } from './table/columnLayout';
import { nextCursorIndex, rowsPerPage } from './table/cursorKeys';
import { FooterRow } from './table/FooterRow';
import { HeaderRow } from './table/HeaderRow';
import { measureText } from './table/measureText';
import { headerCheck, selectAllOrNone, toggleKey, type RowKey } from './table/rowSelection';
import type { DataTableHandle, DataTableProps } from './table/types';
import { useDensityRowHeight } from './table/useDensityRowHeight';
import { useFontsVersion } from './table/useFontsVersion';
import { useSortedRows } from './table/useSortedRows';
import { gridTemplate, placedColumns, toLayoutColumn } from './table/visibleColumns';
import { useElementSize } from './useElementSize';
import './table/table.css';

export type { DataTableColumn, DataTableHandle, DataTableProps } from './table/types';

const HEADER_HEIGHT = 38;
const FOOTER_HEIGHT = 36;
const SECONDARY_LINE = 18;
const LOADING_ROWS = 16;
// A click on these inside a row belongs to them, not to the row.
const OWN_CLICK = 'button, a, input, select, textarea, label, [data-no-row-click]';

const EMPTY_SELECTION: ReadonlySet<RowKey> = new Set();

export function DataTable<T>(props: DataTableProps<T>) {
  const {
    rows,
    columns,
    rowKey,
    selectable = false,
    secondaryRow = false,
    overscan = 8,
    nearEndRows = 40,
    loading = false,
    onNearEnd,
    onRowClick,
    onRowOpen,
    onCursorChange,
    onHiddenChange,
    onSelectionChange,
  } = props;
  const scrollRef = useRef<HTMLDivElement>(null);
  const size = useElementSize(scrollRef);
  const fontsVersion = useFontsVersion();
  const densityHeight = useDensityRowHeight();
  const rowHeight = props.rowHeight ?? densityHeight;
  const [expanded, setExpanded] = useState(false);
  const idPrefix = useId();

  const { sort, sorted, toggleSort } = useSortedRows({
    rows,
    columns,
    defaultSort: props.defaultSort,
    sort: props.sort,
    onSortChange: props.onSortChange,
    sortRemovable: props.sortRemovable ?? true,
    manualSort: props.manualSort,
    tieBreak: props.tieBreak,
  });
  const keys = useMemo(() => sorted.map((row, i) => rowKey(row, i)), [sorted, rowKey]);

  const layoutColumns = useMemo(() => columns.map(toLayoutColumn), [columns]);
  const layout = useMemo(
    () =>
      computeColumnLayout({
        columns: layoutColumns,
        containerWidth: size.width,
        selectable,
        maxVisibleColumns: props.maxVisibleColumns,
        expanded,
        frozenFirstColumn: props.frozenFirstColumn,
        measure: measureText,
      }),
    // The fonts' version empties the measure cache, so the layout must be computed again.
    // eslint-disable-next-line react-hooks/exhaustive-deps
    [layoutColumns, size.width, selectable, props.maxVisibleColumns, expanded, props.frozenFirstColumn, fontsVersion],
  );
  const placed = useMemo(() => placedColumns(columns, layout), [columns, layout]);
  const template = useMemo(() => gridTemplate(placed, layout), [placed, layout]);
  const secondary = useMemo(
    () => (secondaryRow ? columns.filter((_, i) => layout.slots[i]?.hidden) : []),
    [secondaryRow, columns, layout],
  );

  const hiddenSignature = [...layout.hiddenKeys, ...layout.setAsideKeys].join('\u0000');
  useEffect(() => {
    if (size.width > 0) onHiddenChange?.(hiddenSignature === '' ? [] : hiddenSignature.split('\u0000'));
  }, [hiddenSignature, size.width, onHiddenChange]);

  const itemHeight = rowHeight + (secondary.length > 0 ? SECONDARY_LINE : 0);
  const hasFooter = props.footer != null || columns.some((column) => column.footer != null);
  // No compiler memoises this component, so the virtualiser's functions are read fresh on every render.
  // eslint-disable-next-line react-hooks/incompatible-library
  const virtualizer = useVirtualizer({
    count: loading ? 0 : sorted.length,
    getScrollElement: () => scrollRef.current,
    estimateSize: () => itemHeight,
    overscan,
    scrollMargin: HEADER_HEIGHT,
    scrollPaddingStart: HEADER_HEIGHT,
    scrollPaddingEnd: hasFooter ? FOOTER_HEIGHT : 0,
  });
  useLayoutEffect(() => virtualizer.measure(), [virtualizer, itemHeight]);
  const items = virtualizer.getVirtualItems();
  const lastDrawn = items.at(-1)?.index ?? -1;

  // Once per row count: a screen that has no further page must not be asked again on every scroll.
  const nearEndCalledAt = useRef(-1);
  useEffect(() => {
    const count = sorted.length;
    if (loading || !onNearEnd || count === 0 || lastDrawn < count - nearEndRows) return;
    if (nearEndCalledAt.current === count) return;
    nearEndCalledAt.current = count;
    onNearEnd();
  }, [lastDrawn, sorted.length, nearEndRows, loading, onNearEnd]);

  const [ownSelection, setOwnSelection] = useState<ReadonlySet<RowKey>>(EMPTY_SELECTION);
  const selected = props.selected ?? ownSelection;
  const changeSelection = useCallback(
    (next: Set<RowKey>) => {
      if (props.selected === undefined) setOwnSelection(next);
      onSelectionChange?.(next);
    },
    [props.selected, onSelectionChange],
  );
  const check = useMemo(() => headerCheck(selected, keys), [selected, keys]);
  const toggleAll = useCallback(() => changeSelection(selectAllOrNone(selected, keys)), [changeSelection, selected, keys]);
  const toggleRow = useCallback(
    (index: number) => {
      const key = keys[index];
      if (key !== undefined) changeSelection(toggleKey(selected, key));
    },
    [changeSelection, selected, keys],
  );

  const [cursorKey, setCursorKey] = useState<RowKey | null>(null);
  const cursor = useMemo(() => {
    if (cursorKey === null) return null;
    const index = keys.indexOf(cursorKey);
    return index >= 0 ? index : null;
  }, [keys, cursorKey]);
  const moveCursor = useCallback(
    (index: number, scroll: boolean) => {
      setCursorKey(keys[index] ?? null);
      if (scroll) virtualizer.scrollToIndex(index, { align: 'auto' });
      onCursorChange?.(sorted[index] ?? null, index);
    },
    [keys, sorted, virtualizer, onCursorChange],
  );

  const focusGrid = useCallback(() => scrollRef.current?.focus({ preventScroll: true }), []);

  const onRowClickEvent = useCallback(
    (event: MouseEvent<HTMLDivElement>, index: number) => {
      const own = (event.target as Element).closest(OWN_CLICK);
      if (own && event.currentTarget.contains(own)) return;
      moveCursor(index, false);
      focusGrid();
      const row = sorted[index];
      if (row !== undefined) onRowClick?.(row, index);
    },
    [moveCursor, focusGrid, sorted, onRowClick],
  );
  const onRowDoubleClick = useCallback(
    (event: MouseEvent<HTMLDivElement>, index: number) => {
      const own = (event.target as Element).closest(OWN_CLICK);
      if (own && event.currentTarget.contains(own)) return;
      const row = sorted[index];
      if (row !== undefined) onRowOpen?.(row, index);
    },
    [sorted, onRowOpen],
  );

  const pageRows = rowsPerPage(size.height, HEADER_HEIGHT + (hasFooter ? FOOTER_HEIGHT : 0), itemHeight);
  const onKeyDown = (event: KeyboardEvent<HTMLDivElement>) => {
    const target = event.target as HTMLElement;
    const onCheckbox = target instanceof HTMLInputElement && target.type === 'checkbox';
    // Keys typed into a control inside a cell are the control's.
    if (target !== event.currentTarget && !onCheckbox) return;
    if ((event.ctrlKey || event.metaKey) && event.key.toLowerCase() === 'a') {
      if (!selectable) return;
      event.preventDefault();
      toggleAll();
      return;
    }
    if (event.ctrlKey || event.metaKey || event.altKey) return;
    if (event.key === 'Enter') {
      const row = cursor !== null ? sorted[cursor] : undefined;
      if (row !== undefined && cursor !== null) {
        event.preventDefault();
        onRowOpen?.(row, cursor);
      }
      return;
    }
    if (event.key === ' ' && !onCheckbox) {
      if (selectable && cursor !== null) {
        event.preventDefault();
        toggleRow(cursor);
      }
      return;
    }
    const next = nextCursorIndex(event.key, cursor, sorted.length, pageRows);
    if (next === undefined) return;
    event.preventDefault();
    moveCursor(next, true);
  };

  const stateRef = useRef({ sorted, items });
  useLayoutEffect(() => {
    stateRef.current = { sorted, items };
  });
  const handle = props.handle;
  useEffect(() => {
    if (!handle) return;
    const api: DataTableHandle<T> = {
      scrollToIndex: (index, alignment = 'auto') => virtualizer.scrollToIndex(index, { align: alignment }),
      scrollToTop: () => virtualizer.scrollToOffset(0),
      focus: focusGrid,
      get rows() {
        return stateRef.current.sorted;
      },
      get lastVisibleIndex() {
        const element = scrollRef.current;
        const { items: drawn } = stateRef.current;
        if (!element) return -1;
        const viewEnd = element.scrollTop + element.clientHeight - (hasFooter ? FOOTER_HEIGHT : 0);
        let last = -1;
        for (const item of drawn) if (item.start < viewEnd) last = item.index;
        return last;
      },
    };
    handle(api);
  }, [handle, virtualizer, focusGrid, hasFooter]);

  const activeKey = props.activeRowKey;
  const cursorId = cursor !== null && items.some((item) => item.index === cursor) ? `${idPrefix}-row-${cursor}` : undefined;
  const visibleColumnCount = placed.length + (layout.selectionWidth > 0 ? 1 : 0);
  const empty = !loading && sorted.length === 0;

  return (
    <div
      ref={scrollRef}
      role="grid"
      tabIndex={0}
      aria-label={props.ariaLabel}
      aria-rowcount={(loading ? 0 : sorted.length) + 1 + (hasFooter ? 1 : 0)}
      aria-colcount={visibleColumnCount}
      aria-multiselectable={selectable || undefined}
      aria-busy={loading || undefined}
      aria-activedescendant={cursorId}
      className={cx('table', layout.frozen && 'has-frozen')}
      onKeyDown={onKeyDown}
    >
      <div className="table__inner" style={{ width: layout.contentWidth }}>
        <div role="rowgroup" className="table__head">
          <HeaderRow
            placed={placed}
            layout={layout}
            template={template}
            sort={sort}
            onSort={toggleSort}
            check={check}
            onToggleAll={toggleAll}
            onToggleExpanded={() => setExpanded((value) => !value)}
          />
        </div>
        <div role="rowgroup" className="table__body" style={{ height: loading || empty ? undefined : virtualizer.getTotalSize() }}>
          {loading &&
            Array.from({ length: LOADING_ROWS }, (_, i) => (
              <div
                key={i}
                role="presentation"
                className="table__row table__row--placeholder"
                style={{ gridTemplateColumns: template, height: rowHeight, opacity: Math.max(0.12, 1 - 0.07 * i) }}
              >
                {layout.selectionWidth > 0 && <div className="table__cell" />}
                {placed.map(({ column }) => (
                  <div key={column.key} className="table__cell">
                    <Skeleton w="60%" h={9} />
                  </div>
                ))}
              </div>
            ))}
          {empty && <div className="table__empty">{props.empty ?? props.emptyLabel ?? 'Niciun rând.'}</div>}
          {!loading &&
            items.map((item) => {
              const row = sorted[item.index];
              const key = keys[item.index];
              if (row === undefined || key === undefined) return null;
              return (
                <BodyRow
                  key={key}
                  id={`${idPrefix}-row-${item.index}`}
                  row={row}
                  index={item.index}
                  top={item.start - HEADER_HEIGHT}
                  height={itemHeight}
                  placed={placed}
                  secondary={secondary}
                  layout={layout}
                  template={template}
                  selectable={selectable}
                  selected={selected.has(key)}
                  active={activeKey != null && activeKey === key}
                  cursor={cursor === item.index}
                  tone={props.rowTone?.(row)}
                  onToggle={toggleRow}
                  onClick={onRowClickEvent}
                  onDoubleClick={onRowDoubleClick}
                />
              );
            })}
        </div>
        {hasFooter && (
          <div role="rowgroup" className="table__foot">
            <FooterRow placed={placed} layout={layout} template={template} rowIndex={sorted.length + 2} footer={props.footer} />
          </div>
        )}
      </div>
    </div>
  );
}
