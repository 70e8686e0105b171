import { useLayoutEffect, useRef, type SelectHTMLAttributes } from 'react';
import { cx } from './cx';
import { useFieldLink } from './FieldContext';
import { IconChevronDown } from './icons';
import './controls.css';

export type SelectOption = { value: string | number; label: string; disabled?: boolean };

export type SelectProps = Omit<SelectHTMLAttributes<HTMLSelectElement>, 'value' | 'defaultValue' | 'onChange' | 'size'> & {
  options: SelectOption[];
  /** Null or absent leaves the choice to the user. */
  value?: string | number | null;
  placeholder?: string;
  invalid?: boolean;
  size?: 'sm' | 'md';
  onChange?: (value: string) => void;
};

export function Select({ options, value, placeholder, invalid, size = 'md', onChange, className, id, ...rest }: SelectProps) {
  const ref = useRef<HTMLSelectElement>(null);
  const field = useFieldLink();
  const isInvalid = Boolean(invalid || field?.invalid);

  // Left uncontrolled on purpose: the given value is pushed in after every render, so it also
  // lands once options that arrive later contain it.
  useLayoutEffect(() => {
    const element = ref.current;
    if (element && value != null && element.value !== String(value)) element.value = String(value);
  });

  return (
    <span className={cx('select', size === 'sm' && 'select--sm', isInvalid && 'is-invalid', className)}>
      <select
        ref={ref}
        id={id ?? field?.id}
        aria-describedby={field?.describedBy}
        aria-invalid={isInvalid || undefined}
        {...rest}
        className="select__el"
        onChange={(event) => onChange?.(event.target.value)}
      >
        {placeholder != null && <option value="">{placeholder}</option>}
        {options.map((option) => (
          <option key={String(option.value)} value={String(option.value)} disabled={option.disabled}>
            {option.label}
          </option>
        ))}
      </select>
      <IconChevronDown size={14} className="select__chevron" />
    </span>
  );
}
