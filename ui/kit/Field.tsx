import { useId, useMemo, type ReactNode } from 'react';
import { cx } from './cx';
import { FieldContext } from './FieldContext';
import './controls.css';

export type FieldProps = {
  label?: ReactNode;
  required?: boolean;
  /** Shown under the control in the danger colour, in place of the hint. */
  error?: ReactNode;
  hint?: ReactNode;
  inline?: boolean;
  nowrap?: boolean;
  children: ReactNode;
};

export function Field({ label, required, error, hint, inline, nowrap, children }: FieldProps) {
  const id = useId();
  const noteId = `${id}-note`;
  const hasError = error != null && error !== false && error !== '';
  const note = hasError ? error : hint;
  const link = useMemo(
    () => ({ id, describedBy: note != null ? noteId : undefined, invalid: hasError }),
    [id, noteId, note, hasError],
  );
  return (
    <div className={cx('field', inline && 'field--inline', nowrap && 'field--nowrap')}>
      {label != null && (
        <label className="field__label" htmlFor={id}>
          {label}
          {required && <span className="field__required"> *</span>}
        </label>
      )}
      <div className="field__control">
        <FieldContext.Provider value={link}>{children}</FieldContext.Provider>
        {note != null && (
          <div id={noteId} className={hasError ? 'field__error' : 'field__hint'}>
            {note}
          </div>
        )}
      </div>
    </div>
  );
}
