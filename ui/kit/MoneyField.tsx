import { useState, type KeyboardEvent, type Ref } from 'react';
import { formatMoney, roundTo } from '../core/format';
import { parseDecimal } from '../core/parseDecimal';
import { Input } from './Input';

export type MoneyFieldProps = {
  value: number | null | undefined;
  /** Called with the parsed amount (rounded to bani) or null for an empty field. */
  onChange: (value: number | null) => void;
  unit?: string;
  invalid?: boolean;
  disabled?: boolean;
  placeholder?: string;
  size?: 'sm' | 'md';
  id?: string;
  name?: string;
  ariaLabel?: string;
  autoFocus?: boolean;
  ref?: Ref<HTMLInputElement>;
};

export function MoneyField({
  value,
  onChange,
  unit = 'lei',
  invalid,
  disabled,
  placeholder = '0,00',
  size,
  id,
  name,
  ariaLabel,
  autoFocus,
  ref,
}: MoneyFieldProps) {
  // The text being typed (or rejected); null shows the formatted value.
  const [draft, setDraft] = useState<string | null>(null);
  const [unparsable, setUnparsable] = useState(false);
  const [focused, setFocused] = useState(false);
  const [shownValue, setShownValue] = useState(value);

  // A value changed from outside replaces a rejected text left behind in a field no longer in use.
  if (shownValue !== value) {
    setShownValue(value);
    if (!focused) {
      setDraft(null);
      setUnparsable(false);
    }
  }

  const formatted = value == null ? '' : formatMoney(value);
  const text = draft ?? formatted;

  const commit = (stayInField: boolean) => {
    if (text.trim() === '') {
      setUnparsable(false);
      setDraft(stayInField ? '' : null);
      if (value != null) onChange(null);
      return;
    }
    const parsed = parseDecimal(text);
    if (parsed === null) {
      setUnparsable(true);
      setDraft(text);
      return;
    }
    const amount = roundTo(parsed, 2);
    setUnparsable(false);
    setDraft(stayInField ? formatMoney(amount) : null);
    if (amount !== value) onChange(amount);
  };

  return (
    <Input
      ref={ref}
      id={id}
      name={name}
      size={size}
      numeric
      inputMode="decimal"
      autoComplete="off"
      autoFocus={autoFocus}
      aria-label={ariaLabel}
      placeholder={placeholder}
      suffix={unit || undefined}
      disabled={disabled}
      invalid={invalid || unparsable}
      value={text}
      onFocus={() => {
        setFocused(true);
        setDraft(text);
      }}
      onChange={(event) => setDraft(event.target.value)}
      onBlur={() => {
        setFocused(false);
        commit(false);
      }}
      onKeyDown={(event: KeyboardEvent<HTMLInputElement>) => {
        if (event.key === 'Enter') commit(true);
      }}
    />
  );
}
