import { useId, useRef, type KeyboardEvent, type ReactNode } from 'react';
import { cx } from './cx';
import { renderIcon, type IconInput } from './icons';
import { rovingIndex } from './rovingKeys';
import './controls.css';

export type TabItem<V extends string> = { value: V; label: ReactNode; icon?: IconInput; count?: number };

export type TabsProps<V extends string> = {
  tabs: TabItem<V>[];
  value: V;
  ariaLabel?: string;
  onChange: (value: V) => void;
};

export function Tabs<V extends string>({ tabs, value, ariaLabel, onChange }: TabsProps<V>) {
  const prefix = useId();
  const listRef = useRef<HTMLDivElement>(null);
  const chosen = tabs.findIndex((tab) => tab.value === value);

  const onKeyDown = (event: KeyboardEvent) => {
    const next = rovingIndex(event, chosen, tabs.length, false);
    const target = next === null ? undefined : tabs[next];
    if (next === null || !target) return;
    event.preventDefault();
    onChange(target.value);
    listRef.current?.querySelectorAll<HTMLElement>('[role="tab"]')[next]?.focus();
  };

  return (
    <div ref={listRef} role="tablist" aria-label={ariaLabel} className="tabs" onKeyDown={onKeyDown}>
      {tabs.map((tab, index) => {
        const on = index === chosen;
        return (
          <button
            key={tab.value}
            id={`${prefix}-${tab.value}`}
            type="button"
            role="tab"
            aria-selected={on}
            tabIndex={on || (chosen < 0 && index === 0) ? 0 : -1}
            className={cx('tab', on && 'is-on')}
            onClick={() => onChange(tab.value)}
          >
            {tab.icon != null && renderIcon(tab.icon, 15)}
            {tab.label}
            {tab.count != null && <span className="tab__count">{tab.count}</span>}
          </button>
        );
      })}
    </div>
  );
}
