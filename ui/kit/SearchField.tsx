import { useRef, type KeyboardEvent, type Ref } from 'react';
import { IconSearch, IconX } from './icons';
import { Kbd } from './Kbd';
import { OWNS_ESCAPE_ATTR } from './overlay/escapeStack';
import './controls.css';

export type SearchFieldProps = {
  value: string;
  onInput: (text: string) => void;
  placeholder?: string;
  width?: number | string;
  /** Key cap shown while empty; screens pass "/" and focus the field through `ref`. */
  shortcut?: string;
  autofocus?: boolean;
  disabled?: boolean;
  ref?: Ref<HTMLInputElement>;
};

function assignRef<T>(ref: Ref<T> | undefined, value: T | null): void {
  if (typeof ref === 'function') ref(value);
  else if (ref) ref.current = value;
}

export function SearchField({
  value,
  onInput,
  placeholder = 'Caută…',
  width = 260,
  shortcut,
  autofocus,
  disabled,
  ref,
}: SearchFieldProps) {
  const inputRef = useRef<HTMLInputElement | null>(null);
  const hasText = value !== '';

  // With text, Escape only empties the field; the overlay around it stays open.
  const onKeyDown = (event: KeyboardEvent<HTMLInputElement>) => {
    if (event.key !== 'Escape' || !hasText) return;
    event.preventDefault();
    event.stopPropagation();
    onInput('');
  };

  return (
    <span className="input search" style={{ width }}>
      <IconSearch size={15} className="search__icon" />
      <input
        ref={(element) => {
          inputRef.current = element;
          assignRef(ref, element);
        }}
        type="search"
        className="input__el"
        value={value}
        placeholder={placeholder}
        aria-label={placeholder}
        autoComplete="off"
        autoCorrect="off"
        autoCapitalize="off"
        spellCheck={false}
        autoFocus={autofocus}
        disabled={disabled}
        {...{ [OWNS_ESCAPE_ATTR]: hasText ? '' : undefined }}
        onChange={(event) => onInput(event.target.value)}
        onKeyDown={onKeyDown}
      />
      {hasText ? (
        <button
          type="button"
          className="search__clear"
          title="Șterge căutarea"
          aria-label="Șterge căutarea"
          disabled={disabled}
          onClick={() => {
            onInput('');
            inputRef.current?.focus();
          }}
        >
          <IconX size={14} />
        </button>
      ) : (
        shortcut != null && <Kbd>{shortcut}</Kbd>
      )}
    </span>
  );
}
