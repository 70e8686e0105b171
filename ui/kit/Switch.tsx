import type { ReactNode } from 'react';
import { cx } from './cx';
import './controls.css';

export type SwitchProps = {
  checked: boolean;
  label?: ReactNode;
  hint?: ReactNode;
  disabled?: boolean;
  ariaLabel?: string;
  onChange?: (checked: boolean) => void;
};

export function Switch({ checked, label, hint, disabled, ariaLabel, onChange }: SwitchProps) {
  const name = ariaLabel ?? (typeof label === 'string' ? label : undefined);
  return (
    <label className={cx('switch', disabled && 'is-disabled')}>
      <button
        type="button"
        role="switch"
        aria-checked={checked}
        aria-label={name}
        disabled={disabled}
        className={cx('switch__track', checked && 'is-on')}
        onClick={() => onChange?.(!checked)}
      >
        <span className="switch__knob" />
      </button>
      {(label != null || hint != null) && (
        <span className="check__text">
          {label != null && <span className="check__label">{label}</span>}
          {hint != null && <span className="check__hint">{hint}</span>}
        </span>
      )}
    </label>
  );
}
