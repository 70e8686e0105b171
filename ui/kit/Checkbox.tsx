import { useEffect, useRef, type ReactNode } from 'react';
import { cx } from './cx';
import { IconCheck, IconMinus } from './icons';
import './controls.css';

export type CheckboxProps = {
  checked: boolean;
  indeterminate?: boolean;
  label?: ReactNode;
  hint?: ReactNode;
  disabled?: boolean;
  ariaLabel?: string;
  onChange?: (checked: boolean) => void;
};

export function Checkbox({ checked, indeterminate = false, label, hint, disabled, ariaLabel, onChange }: CheckboxProps) {
  const ref = useRef<HTMLInputElement>(null);
  useEffect(() => {
    if (ref.current) ref.current.indeterminate = indeterminate && !checked;
  }, [indeterminate, checked]);
  return (
    <label className={cx('check', disabled && 'is-disabled')}>
      <input
        ref={ref}
        type="checkbox"
        className="check__input"
        checked={checked}
        disabled={disabled}
        aria-label={ariaLabel}
        onChange={(event) => onChange?.(event.target.checked)}
      />
      <span className={cx('check__box', (checked || indeterminate) && 'is-on')} aria-hidden="true">
        {checked ? <IconCheck size={12} strokeWidth={3} /> : indeterminate && <IconMinus size={12} strokeWidth={3} />}
      </span>
      {(label != null || hint != null) && (
        <span className="check__text">
          {label != null && <span className="check__label">{label}</span>}
          {hint != null && <span className="check__hint">{hint}</span>}
        </span>
      )}
    </label>
  );
}
