import { useRef, type KeyboardEvent, type ReactNode } from 'react';
import { cx } from './cx';
import { renderIcon, type IconInput } from './icons';
import { rovingIndex } from './rovingKeys';
import './controls.css';

export type SegmentedOption<V extends string> = { value: V; label?: ReactNode; icon?: IconInput; hint?: string };

export type SegmentedProps<V extends string> = {
  options: SegmentedOption<V>[];
  value: V;
  size?: 'sm' | 'md';
  ariaLabel?: string;
  onChange: (value: V) => void;
};

export function Segmented<V extends string>({ options, value, size = 'md', ariaLabel, onChange }: SegmentedProps<V>) {
  const groupRef = useRef<HTMLDivElement>(null);
  const chosen = options.findIndex((option) => option.value === value);

  const onKeyDown = (event: KeyboardEvent) => {
    const next = rovingIndex(event, chosen, options.length, true);
    const target = next === null ? undefined : options[next];
    if (next === null || !target) return;
    event.preventDefault();
    onChange(target.value);
    groupRef.current?.querySelectorAll<HTMLElement>('[role="radio"]')[next]?.focus();
  };

  return (
    <div
      ref={groupRef}
      role="radiogroup"
      aria-label={ariaLabel}
      className={cx('segmented', size === 'sm' && 'segmented--sm')}
      onKeyDown={onKeyDown}
    >
      {options.map((option, index) => {
        const on = index === chosen;
        return (
          <button
            key={option.value}
            type="button"
            role="radio"
            aria-checked={on}
            aria-label={option.label == null ? option.hint : undefined}
            title={option.hint}
            tabIndex={on || (chosen < 0 && index === 0) ? 0 : -1}
            className={cx('segmented__option', on && 'is-on')}
            onClick={() => onChange(option.value)}
          >
            {option.icon != null && renderIcon(option.icon, 14)}
            {option.label}
          </button>
        );
      })}
    </div>
  );
}
