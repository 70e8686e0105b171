import { useEffect, useRef, useState, type KeyboardEvent, type ReactNode } from 'react';
import { Button } from '../../kit/Button';
import { cx } from '../../kit/cx';
import { useEscapeLayer } from '../../kit/overlay/useEscapeLayer';
import { SearchField } from '../../kit/SearchField';
import './switcher.css';

export interface SwitcherOption {
  id: string;
  label: string;
  detail?: string;
  current: boolean;
}

export type SwitcherPopoverProps = {
  buttonLabel: ReactNode;
  buttonTitle: string;
  showChevron: boolean;
  placeholder: string;
  /** Options matching the query, in order. */
  options: (query: string) => SwitcherOption[];
  empty: (query: string) => string;
  footer: (shown: number) => string | null;
  onPick: (id: string) => void;
  /** Called as the list opens, e.g. to read what the button alone did not need. */
  onOpen?: () => void;
};

/** A button that opens a searchable list; Enter picks the first match, Escape or a click outside closes. */
export function SwitcherPopover({ buttonLabel, buttonTitle, showChevron, placeholder, options, empty, footer, onPick, onOpen }: SwitcherPopoverProps) {
  const [open, setOpen] = useState(false);
  const [query, setQuery] = useState('');
  const wrapper = useRef<HTMLDivElement>(null);
  useEscapeLayer(open, () => setOpen(false));

  useEffect(() => {
    if (!open) return;
    const onPress = (event: MouseEvent) => {
      if (!wrapper.current?.contains(event.target as Node)) setOpen(false);
    };
    document.addEventListener('mousedown', onPress);
    return () => document.removeEventListener('mousedown', onPress);
  }, [open]);

  const shown = open ? options(query) : [];
  const pick = (id: string) => {
    setOpen(false);
    setQuery('');
    onPick(id);
  };
  const onKeyDown = (event: KeyboardEvent) => {
    if (event.key !== 'Enter') return;
    event.preventDefault();
    const first = shown[0];
    if (first) pick(first.id);
  };
  const footerText = footer(shown.length);

  return (
    <div className="switcher" ref={wrapper}>
      <Button
        variant="ghost"
        title={buttonTitle}
        aria-haspopup="listbox"
        aria-expanded={open}
        iconRight={showChevron ? 'chevron-down' : undefined}
        onClick={() => {
          if (!open) onOpen?.();
          setOpen(!open);
        }}
      >
        {buttonLabel}
      </Button>
      {open && (
        <div className="switcher__panel" onKeyDown={onKeyDown}>
          <SearchField value={query} onInput={setQuery} placeholder={placeholder} width="100%" autofocus />
          {shown.length === 0 ? (
            <p className="switcher__note">{empty(query)}</p>
          ) : (
            <ul className="switcher__list" role="listbox" aria-label={buttonTitle}>
              {shown.map((option) => (
                <li key={option.id} role="option" aria-selected={option.current}>
                  <button type="button" className={cx('switcher__option', option.current && 'is-current')} onClick={() => pick(option.id)}>
                    <span>{option.label}</span>
                    {option.detail && <span className="switcher__role">{option.detail}</span>}
                  </button>
                </li>
              ))}
            </ul>
          )}
          {footerText && <p className="switcher__note">{footerText}</p>}
        </div>
      )}
    </div>
  );
}
