import { Input } from './Input';

export type DateFieldProps = {
  /** An ISO date (year-month-day) or empty. */
  value: string;
  min?: string;
  max?: string;
  required?: boolean;
  invalid?: boolean;
  disabled?: boolean;
  ariaLabel?: string;
  onChange: (value: string) => void;
};

export function DateField({ value, min, max, required, invalid, disabled, ariaLabel, onChange }: DateFieldProps) {
  return (
    <Input
      type="date"
      lang="ro"
      numeric={false}
      className="date"
      value={value}
      min={min}
      max={max}
      required={required}
      invalid={invalid}
      disabled={disabled}
      aria-label={ariaLabel}
      onChange={(event) => onChange(event.target.value)}
    />
  );
}
