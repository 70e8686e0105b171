import { Fragment, useRef, useState, type KeyboardEvent } from 'react';
import { formatDecimal, formatDecimalComma } from '../../../core/format';
import { cellKey, readCell, shownValue, type PendingChanges, type RowGroup } from '../../../domain/parameters/parameterGrid';
import type { ParameterRow } from '../../../domain/parameters/parameterCalls';
import { PARAMETER_COLUMNS, PARAMETER_KEYS, PARAMETER_LABELS, type ParameterKey } from '../../../domain/parameters/parameterKeys';

export interface GridCell {
  apartmentId: number;
  key: ParameterKey;
}

export type ParameterGridProps = {
  groups: readonly RowGroup[];
  totals: Record<ParameterKey, number>;
  pending: PendingChanges;
  selected: GridCell | null;
  readOnly: boolean;
  onSelect: (cell: GridCell | null) => void;
  onCommit: (row: ParameterRow, key: ParameterKey, value: number) => void;
};

const ROW_HEIGHT = 34;

export function ParameterGrid({ groups, totals, pending, selected, readOnly, onSelect, onCommit }: ParameterGridProps) {
  const rows = groups.flatMap((group) => group.rows);
  const [text, setText] = useState<string | null>(null);
  const [error, setError] = useState<string | null>(null);
  const scroller = useRef<HTMLDivElement>(null);

  const rowIndex = selected ? rows.findIndex((row) => row.apartment_id === selected.apartmentId) : -1;
  const keyIndex = selected ? PARAMETER_KEYS.indexOf(selected.key) : -1;
  const current = rowIndex >= 0 ? rows[rowIndex] : undefined;
  const startText = (row: ParameterRow, key: ParameterKey) => formatDecimalComma(shownValue(pending, row, key), PARAMETER_COLUMNS[key].decimals);

  const select = (row: ParameterRow | undefined, key: ParameterKey | undefined) => {
    if (!row || !key) return;
    setText(null);
    setError(null);
    onSelect({ apartmentId: row.apartment_id, key });
  };

  /** Takes the typed value; false when it is refused and the cell keeps the focus. */
  const commit = (): boolean => {
    if (!current || !selected || text === null) return true;
    const entry = readCell(selected.key, text);
    if (entry.kind === 'error') {
      setError(entry.message);
      return false;
    }
    if (entry.kind === 'value') onCommit(current, selected.key, entry.value);
    setText(null);
    setError(null);
    return true;
  };

  const move = (rowStep: number, keyStep: number) => {
    if (!commit()) return;
    let r = rowIndex;
    let k = keyIndex + keyStep;
    // Tab and Enter run in reading order: past the last column, on to the next row.
    if (k >= PARAMETER_KEYS.length) {
      k = 0;
      r += 1;
    } else if (k < 0) {
      k = PARAMETER_KEYS.length - 1;
      r -= 1;
    }
    r = Math.max(0, Math.min(rows.length - 1, r + rowStep));
    select(rows[r], PARAMETER_KEYS[k]);
  };

  const onKeyDown = (event: KeyboardEvent<HTMLInputElement>) => {
    const input = event.currentTarget;
    const atStart = input.selectionStart === 0 && input.selectionEnd === 0;
    const atEnd = input.selectionStart === input.value.length;
    const page = Math.max(1, Math.floor((scroller.current?.clientHeight ?? ROW_HEIGHT * 10) / ROW_HEIGHT) - 1);
    const moves: Record<string, [number, number] | undefined> = {
      ArrowUp: [-1, 0],
      ArrowDown: [1, 0],
      PageUp: [-page, 0],
      PageDown: [page, 0],
      Enter: [0, event.shiftKey ? -1 : 1],
      Tab: [0, event.shiftKey ? -1 : 1],
      ArrowLeft: atStart ? [0, -1] : undefined,
      ArrowRight: atEnd && input.selectionStart === input.selectionEnd ? [0, 1] : undefined,
      Home: [0, -keyIndex],
      End: [0, PARAMETER_KEYS.length - 1 - keyIndex],
    };
    if (event.key === 'Escape') {
      event.preventDefault();
      event.stopPropagation();
      setText(null);
      setError(null);
      return;
    }
    const step = moves[event.key];
    if (!step) return;
    event.preventDefault();
    move(step[0], step[1]);
  };

  return (
    <div className="parameters-grid" ref={scroller}>
      <table className="parameters-grid__table" aria-label="Parametrii apartamentelor">
        <thead>
          <tr>
            <th className="parameters-grid__apartment">Apartament</th>
            {PARAMETER_KEYS.map((key) => (
              <th key={key} style={{ width: PARAMETER_COLUMNS[key].width }} className="is-number">
                {PARAMETER_LABELS[key]}
              </th>
            ))}
          </tr>
        </thead>
        <tbody>
          {groups.map((group) => (
            <Fragment key={group.key}>
              <tr className="parameters-grid__band">
                <th colSpan={PARAMETER_KEYS.length + 1} scope="rowgroup">
                  {group.label}
                </th>
              </tr>
              {group.rows.map((row) => (
                <tr key={row.apartment_id}>
                  <th scope="row" className="parameters-grid__apartment">
                    Ap. {row.number}
                  </th>
                  {PARAMETER_KEYS.map((key) => {
                    const isSelected = selected?.apartmentId === row.apartment_id && selected.key === key;
                    const changed = pending.has(cellKey(row.apartment_id, key));
                    const label = `${PARAMETER_LABELS[key]}, ap. ${row.number}`;
                    if (isSelected && !readOnly)
                      return (
                        <td key={key} className="parameters-grid__cell is-editing">
                          <input
                            autoFocus
                            aria-label={label}
                            aria-invalid={error !== null}
                            className={error ? 'parameters-grid__input is-invalid' : 'parameters-grid__input'}
                            value={text ?? startText(row, key)}
                            onFocus={(event) => event.currentTarget.select()}
                            onChange={(event) => {
                              setText(event.target.value);
                              setError(null);
                            }}
                            onKeyDown={onKeyDown}
                            onBlur={() => {
                              if (text !== null) commit();
                            }}
                          />
                          {error && (
                            <span role="alert" className="parameters-grid__error">
                              {error}
                            </span>
                          )}
                        </td>
                      );
                    return (
                      <td
                        key={key}
                        aria-label={label}
                        className={`parameters-grid__cell is-number${changed ? ' is-changed' : ''}${isSelected ? ' is-selected' : ''}`}
                        onClick={() => {
                          if (commit()) select(row, key);
                        }}
                      >
                        {formatDecimal(shownValue(pending, row, key), PARAMETER_COLUMNS[key].decimals)}
                      </td>
                    );
                  })}
                </tr>
              ))}
            </Fragment>
          ))}
        </tbody>
        <tfoot>
          <tr>
            <th className="parameters-grid__apartment">Total</th>
            {PARAMETER_KEYS.map((key) => (
              <td key={key} className="is-number">
                {formatDecimal(totals[key], PARAMETER_COLUMNS[key].decimals)}
              </td>
            ))}
          </tr>
        </tfoot>
      </table>
    </div>
  );
}
