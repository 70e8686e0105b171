import { useVirtualizer } from '@tanstack/react-virtual';
import { useEffect, useImperativeHandle, useLayoutEffect, useRef, type KeyboardEvent, type ReactNode, type Ref } from 'react';
import { formatQuantity } from '../../../core/format';
import { countLabel } from '../../../core/plural';
import { prefixedLabel } from '../../../domain/meters/meterLabels';
import type { GridMeter, GridRow } from '../../../domain/meters/meterTypes';
import { difference, round3 } from '../../../domain/meters/quantities';
import type { Selection } from './gridMoves';
import type { DisplayItem } from './gridPager';
import { isSubmitted, meterIn, oldIndexOf, onConvention, rowCounts, WIDTHS, type Entries, type InputMode, type PlacedGroup } from './readingsEntry';

export const ITEM_HEIGHT = 34;
export const HEADER_HEIGHT = 50;
const FOOTER_HEIGHT = 34;
const OVERSCAN = 6;


export interface ReadingsGridHandle {
  /** Brings the row into view and the edited sub-column right of the sticky apartment column. */
  reveal: (selection: Selection, mode: InputMode) => void;
  /** Rows that fit the visible area. */
  rowsPerPage: () => number;
}

export interface ReadingsGridProps {
  items: readonly DisplayItem[];
  placed: readonly PlacedGroup[];
  width: number;
  rowAt: (ordinal: number) => GridRow | undefined;
  entries: Entries;
  justSaved: ReadonlyMap<number, { index: number; consumption: number }>;
  totals: ReadonlyMap<number, number>;
  mode: InputMode;
  selection: Selection | null;
  editorValue: string;
  invalid: boolean;
  readOnly: boolean;
  onVisibleRows: (first: number, last: number) => void;
  onSelect: (selection: Selection) => void;
  onEditorInput: (text: string) => void;
  onEditorKey: (event: KeyboardEvent<HTMLInputElement>) => void;
  onEditorBlur: () => void;
  onGridKey: (event: KeyboardEvent<HTMLDivElement>) => void;
  ref?: Ref<ReadingsGridHandle>;
}

function cx(...names: (string | false | null | undefined)[]): string {
  return names.filter(Boolean).join(' ');
}

function GroupHeader({ building, staircase, count, missing }: { building: string; staircase: string; count: number; missing: number }) {
  let text = prefixedLabel('Bloc', building.trim() === '' ? 'Fără bloc' : building.trim());
  if (staircase.trim() !== '') text += ` · ${prefixedLabel('Scara', staircase.trim())}`;
  return (
    <div className="readings-grid__band">
      <span className="readings-grid__band-text">{text}</span>
      <span className="readings-grid__band-count">
        {countLabel(count, 'apartament', 'apartamente')}
        {missing > 0 && ` · ${countLabel(missing, 'restant', 'restante')}`}
      </span>
    </div>
  );
}

function consumptionCell(meter: GridMeter, typed: number | undefined, saved: { consumption: number } | undefined, unit: string): ReactNode {
  let value: number | null = null;
  if (typed !== undefined) value = difference(typed, oldIndexOf(meter));
  else if (saved) value = saved.consumption;
  else if (isSubmitted(meter) && meter.consumption != null) value = round3(meter.consumption);
  else if (onConvention(meter))
    return (
      <span className="readings-grid__convention" title={`Cantitate de pe convenția de consum (fără citire în lună), în ${unit}`}>
        {formatQuantity(meter.convention)}
      </span>
    );
  if (value === null) return <span className="readings-grid__dim">—</span>;
  if (value < 0)
    return (
      <span className="readings-grid__negative" title="Indexul nou e mai mic decât ultimul index înregistrat">
        {formatQuantity(value)}
      </span>
    );
  return formatQuantity(value);
}

export function ReadingsGrid(props: ReadingsGridProps) {
  const { items, placed, width, rowAt, entries, justSaved, totals, mode, selection, editorValue, invalid, readOnly } = props;
  const scrollRef = useRef<HTMLDivElement>(null);
  // No compiler memoises this component, so the virtualiser's functions are read fresh on every render.
  // eslint-disable-next-line react-hooks/incompatible-library
  const virtualizer = useVirtualizer({
    count: items.length,
    getScrollElement: () => scrollRef.current,
    estimateSize: () => ITEM_HEIGHT,
    overscan: OVERSCAN,
    scrollMargin: HEADER_HEIGHT,
    scrollPaddingStart: HEADER_HEIGHT,
    scrollPaddingEnd: FOOTER_HEIGHT,
  });
  const virtualItems = virtualizer.getVirtualItems();

  const firstOrdinal = virtualItems.map((item) => items[item.index]).find((item) => item?.kind === 'row');
  const lastOrdinal = [...virtualItems].reverse().map((item) => items[item.index]).find((item) => item?.kind === 'row');
  const first = firstOrdinal?.kind === 'row' ? firstOrdinal.ordinal : -1;
  const last = lastOrdinal?.kind === 'row' ? lastOrdinal.ordinal : -1;
  const { onVisibleRows } = props;
  useEffect(() => {
    if (first < 0) return;
    const timer = window.setTimeout(() => onVisibleRows(first, last), 60);
    return () => window.clearTimeout(timer);
  }, [first, last, onVisibleRows]);

  useLayoutEffect(() => virtualizer.measure(), [virtualizer, items]);

  useImperativeHandle(props.ref, () => ({
    reveal: (target, editMode) => {
      const index = items.findIndex((item) => item.kind === 'row' && item.ordinal === target.ordinal);
      if (index >= 0) virtualizer.scrollToIndex(index, { align: 'auto' });
      const scroller = scrollRef.current;
      const group = placed[target.group];
      if (!scroller || !group) return;
      const before = group.widths.serial + group.widths.old + (editMode === 'consum' ? group.widths.index : 0);
      const left = WIDTHS.apartment + group.left + before;
      const right = left + (editMode === 'consum' ? group.widths.consumption : group.widths.index);
      if (left - WIDTHS.apartment < scroller.scrollLeft) scroller.scrollLeft = left - WIDTHS.apartment;
      else if (right > scroller.scrollLeft + scroller.clientWidth) scroller.scrollLeft = right - scroller.clientWidth;
    },
    rowsPerPage: () => {
      const height = scrollRef.current?.clientHeight ?? 0;
      return height > 0 ? Math.max(1, Math.floor((height - HEADER_HEIGHT - FOOTER_HEIGHT) / ITEM_HEIGHT) - 1) : 9;
    },
  }));

  const editorInput = (label: string) => (
    <input
      autoFocus
      aria-label={label}
      aria-invalid={invalid}
      className={cx('readings-grid__input', invalid && 'is-invalid')}
      value={editorValue}
      inputMode="decimal"
      onFocus={(event) => event.currentTarget.select()}
      onChange={(event) => props.onEditorInput(event.target.value)}
      onKeyDown={props.onEditorKey}
      onBlur={props.onEditorBlur}
    />
  );

  const renderRow = (ordinal: number): ReactNode => {
    const row = rowAt(ordinal);
    if (!row)
      return (
        <div className="readings-grid__row is-loading">
          <div className="readings-grid__head">…</div>
        </div>
      );
    const counts = rowCounts(row);
    return (
      <div className="readings-grid__row" data-apartment={row.number}>
        <div className={cx('readings-grid__head', counts.done + counts.conv < counts.total && 'is-incomplete')}>
          <span className="readings-grid__number">{row.number}</span>
          <span className="readings-grid__done" title={`${counts.done} din ${counts.total} contoare au indexul lunii`}>
            {counts.done}/{counts.total}
          </span>
          {counts.conv > 0 && (
            <span
              className="readings-grid__conv-mark"
              title={`${countLabel(counts.conv, 'contor facturat', 'contoare facturate')} pe convenție de consum`}
            >
              C
            </span>
          )}
        </div>
        {placed.map((column, groupIndex) => {
          const meter = meterIn(row, column.group);
          const style = { width: column.width };
          if (!meter) return <div key={column.group.key} className="readings-grid__group is-empty" style={style} />;
          const typed = entries.typed.get(meter.id);
          const saved = justSaved.get(meter.id);
          const selected = selection?.ordinal === ordinal && selection.group === groupIndex;
          const editing = selected && !readOnly;
          const where = `ap. ${row.number}, ${column.group.label}`;
          const missing = typed === undefined && !isSubmitted(meter) && !onConvention(meter);
          const select = () => props.onSelect({ ordinal, group: groupIndex });
          let indexText: ReactNode;
          if (typed !== undefined) indexText = formatQuantity(typed.index);
          else if (onConvention(meter))
            indexText = (
              <span title={`Fără citire în lună: se facturează ${formatQuantity(meter.convention)} ${column.group.unit} pe convenție de consum`}>
                Convenție
              </span>
            );
          else if (isSubmitted(meter) || saved) {
            const shown = saved?.index ?? (meter.index != null ? round3(meter.index) : null);
            indexText = (
              <>
                {meter.anomaly && (
                  <span className="readings-grid__anomaly" title="Citire semnalată ca neobișnuită">
                    !
                  </span>
                )}
                {saved && (
                  <span className="readings-grid__saved" title="Salvat">
                    ✓
                  </span>
                )}
                {shown === null ? 'transmis' : formatQuantity(shown)}
              </>
            );
          } else indexText = <span className="readings-grid__missing">lipsă</span>;
          const consumption = consumptionCell(meter, typed?.index, saved, column.group.unit);
          const consumMissing = mode === 'consum' && missing;
          return (
            <div key={column.group.key} className={cx('readings-grid__group', selected && 'is-selected')} style={style}>
              {column.group.withSerial && (
                <div className="readings-grid__cell is-dim" style={{ width: column.widths.serial }} title={meter.serial ?? 'Contor fără serie'} onClick={select}>
                  {meter.serial ?? '—'}
                </div>
              )}
              <div className="readings-grid__cell is-number is-dim" style={{ width: column.widths.old }} onClick={select}>
                {formatQuantity(oldIndexOf(meter))}
              </div>
              <div
                className={cx('readings-grid__cell is-number is-entry', missing && 'is-missing', typed && 'is-typed', mode === 'index' && selected && 'is-active')}
                style={{ width: column.widths.index }}
                aria-label={editing && mode === 'index' ? undefined : `Index nou, ${where}`}
                onClick={select}
              >
                {editing && mode === 'index' ? editorInput(`Index nou, ${where}`) : indexText}
              </div>
              <div
                className={cx('readings-grid__cell is-number', mode === 'consum' && 'is-entry', consumMissing && 'is-missing', mode === 'consum' && selected && 'is-active')}
                style={{ width: column.widths.consumption }}
                aria-label={editing && mode === 'consum' ? undefined : `Consum, ${where}`}
                onClick={select}
              >
                {editing && mode === 'consum' ? editorInput(`Consum, ${where}`) : consumMissing ? <span className="readings-grid__missing">lipsă</span> : consumption}
              </div>
            </div>
          );
        })}
      </div>
    );
  };

  return (
    <div className="readings-grid" ref={scrollRef} tabIndex={0} role="group" aria-label="Citirile lunii" onKeyDown={props.onGridKey}>
      <div className="readings-grid__inner" style={{ width }}>
        <div className="readings-grid__header" style={{ height: HEADER_HEIGHT }}>
          <div className="readings-grid__head readings-grid__head--title">Apartament</div>
          {placed.map((column) => (
            <div key={column.group.key} className="readings-grid__group-head" style={{ width: column.width }}>
              <div className="readings-grid__group-label" title={column.group.label}>
                {column.group.label}
                {column.group.generic && (
                  <span className="readings-grid__generic" title={`${column.group.label} — contor fără nume în datele importate`}>
                    ?
                  </span>
                )}
              </div>
              <div className="readings-grid__subheads">
                {column.group.withSerial && <span style={{ width: column.widths.serial }}>Serie</span>}
                <span className="is-number" style={{ width: column.widths.old }}>
                  Ult. index
                </span>
                <span className="is-number" style={{ width: column.widths.index }}>
                  Index nou
                </span>
                <span className="is-number" style={{ width: column.widths.consumption }}>
                  Consum ({column.group.unit})
                </span>
              </div>
            </div>
          ))}
        </div>
        <div className="readings-grid__body" style={{ height: virtualizer.getTotalSize() }}>
          {virtualItems.map((virtual) => {
            const item = items[virtual.index];
            if (!item) return null;
            return (
              <div
                key={virtual.key}
                className="readings-grid__item"
                style={{ transform: `translateY(${virtual.start - HEADER_HEIGHT}px)`, height: ITEM_HEIGHT }}
              >
                {item.kind === 'group' ? <GroupHeader {...item.group} /> : renderRow(item.ordinal)}
              </div>
            );
          })}
        </div>
        <div className="readings-grid__footer" style={{ height: FOOTER_HEIGHT }}>
          <div className="readings-grid__head readings-grid__head--title">Total consum</div>
          {placed.map((column) => (
            <div key={column.group.key} className="readings-grid__group" style={{ width: column.width }}>
              <div className="readings-grid__cell is-number" style={{ width: column.width }}>
                {formatQuantity(column.group.slot === 0 ? (totals.get(column.group.utilityId) ?? 0) : 0)}
              </div>
            </div>
          ))}
        </div>
      </div>
    </div>
  );
}
