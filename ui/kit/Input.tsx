import type { InputHTMLAttributes, ReactNode, Ref } from 'react';
import { cx } from './cx';
import { useFieldLink } from './FieldContext';
import './controls.css';

export type InputProps = Omit<InputHTMLAttributes<HTMLInputElement>, 'size' | 'prefix'> & {
  invalid?: boolean;
  numeric?: boolean;
  prefix?: ReactNode;
  suffix?: ReactNode;
  size?: 'sm' | 'md';
  ref?: Ref<HTMLInputElement>;
};

export function Input({ invalid, numeric, prefix, suffix, size = 'md', className, id, ...rest }: InputProps) {
  const field = useFieldLink();
  const isInvalid = Boolean(invalid || field?.invalid);
  return (
    <span
      className={cx(
        'input',
        size === 'sm' && 'input--sm',
        numeric && 'input--numeric',
        isInvalid && 'is-invalid',
        rest.disabled && 'is-disabled',
        className,
      )}
    >
      {prefix != null && <span className="input__affix">{prefix}</span>}
      <input
        id={id ?? field?.id}
        aria-describedby={field?.describedBy}
        aria-invalid={isInvalid || undefined}
        {...rest}
        className="input__el"
      />
      {suffix != null && <span className="input__affix">{suffix}</span>}
    </span>
  );
}
