import { memo, type CSSProperties, type MouseEvent, type ReactNode } from 'react';
import { Checkbox } from '../Checkbox';
import { cx } from '../cx';
import { toneColor, toneTint, type Tone } from '../tone';
import type { ColumnLayout } from './columnLayout';
import type { DataTableColumn } from './types';
import { cellContent, columnAlign, columnLabel, frozenStyle, type PlacedColumn } from './visibleColumns';

type BodyRowProps<T> = {
  id: string;
  row: T;
  index: number;
  top: number;
  height: number;
  placed: readonly PlacedColumn<T>[];
  /** Columns hidden for width, shown in the secondary line. */
  secondary: readonly DataTableColumn<T>[];
  layout: ColumnLayout;
  template: string;
  selectable: boolean;
  selected: boolean;
  active: boolean;
  cursor: boolean;
  tone: Tone | undefined;
  onToggle: (index: number) => void;
  onClick: (event: MouseEvent<HTMLDivElement>, index: number) => void;
  onDoubleClick: (event: MouseEvent<HTMLDivElement>, index: number) => void;
};

// A word (“Parter”) in a numeric column is text and takes the text face; only figures are set tabular.
const WORD = /\p{L}{2,}/u;

// Content in a flex cell cannot be cut with an ellipsis; a span around it can. Plain text names itself on hover,
// an element is named on hover once it is found cut (see `nameIfCut`).
function textCell(content: ReactNode, numeric: boolean | undefined): ReactNode {
  if (content == null || typeof content === 'boolean') return content;
  const plain = typeof content === 'string' || typeof content === 'number';
  return (
    <span className={cx('table__text', numeric && plain && WORD.test(String(content)) && 'is-word')} title={plain ? String(content) : undefined}>
      {content}
    </span>
  );
}

// Titles of cut element content are set only when the pointer reaches them: measuring every drawn cell on every
// render would cost more than the hover it serves.
function nameIfCut(event: MouseEvent<HTMLDivElement>) {
  const text = (event.target as Element).closest('.table__text');
  if (!(text instanceof HTMLElement) || !event.currentTarget.contains(text)) return;
  if (text.title) return;
  const cut = [text, ...text.querySelectorAll('*')].some((element) => element.scrollWidth > element.clientWidth);
  if (cut) text.title = text.textContent?.trim() ?? '';
}

function BodyRowImpl<T>(props: BodyRowProps<T>) {
  const { row, index, placed, layout, secondary } = props;
  const style: CSSProperties = {
    gridTemplateColumns: props.template,
    height: props.height,
    transform: `translateY(${props.top}px)`,
    ...(props.tone && props.tone !== 'neutral' ? { '--row-tone': toneTint(props.tone) } : {}),
  };
  return (
    <div
      id={props.id}
      role="row"
      aria-rowindex={index + 2}
      aria-selected={props.selectable ? props.selected : undefined}
      data-index={index}
      className={cx(
        'table__row table__row--body',
        secondary.length > 0 && 'has-secondary',
        props.tone && props.tone !== 'neutral' && 'has-tone',
        props.selected && 'is-selected',
        props.active && 'is-active',
        props.cursor && 'is-cursor',
      )}
      style={style}
      onClick={(event) => props.onClick(event, index)}
      onDoubleClick={(event) => props.onDoubleClick(event, index)}
      onMouseOver={nameIfCut}
    >
      {layout.selectionWidth > 0 && (
        <div role="gridcell" className={cx('table__cell table__select', layout.frozen && 'is-frozen')}>
          <Checkbox checked={props.selected} ariaLabel={`Selectează rândul ${index + 1}`} onChange={() => props.onToggle(index)} />
        </div>
      )}
      {placed.map(({ column, slot }) => {
        const tone = column.cellTone?.(row);
        return (
          <div
            key={column.key}
            role="gridcell"
            className={cx(
              'table__cell',
              `is-${columnAlign(column)}`,
              column.numeric && 'is-numeric',
              column.identity && 'is-identity',
              slot.frozenLeft !== null && 'is-frozen',
              slot.lastFrozen && 'is-last-frozen',
              column.class,
            )}
            style={{ ...frozenStyle(slot.frozenLeft), ...(tone ? { color: toneColor(tone) } : {}) }}
          >
            {textCell(cellContent(column, row, index), column.numeric)}
          </div>
        );
      })}
      {layout.toggleWidth > 0 && <div role="presentation" className="table__cell" />}
      {layout.filler > 0 && <div role="presentation" className="table__cell table__filler" />}
      {secondary.length > 0 && (
        <div role="presentation" className="table__secondary" style={{ paddingLeft: layout.selectionWidth + 12 }}>
          {secondary.map((column) => (
            <span key={column.key} className="table__secondary-item">
              <span className="table__secondary-label">{column.shortLabel ?? columnLabel(column) ?? column.key}</span>{' '}
              {cellContent(column, row, index)}
            </span>
          ))}
        </div>
      )}
    </div>
  );
}

export const BodyRow = memo(BodyRowImpl) as typeof BodyRowImpl;
