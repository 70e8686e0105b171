import { useId, useRef, type KeyboardEvent, type ReactNode } from 'react';
import { cx } from '../../../../kit/cx';
import { rovingIndex } from '../../../../kit/rovingKeys';

export interface Choice<V extends string> {
  value: V;
  label: string;
  /** Beside the label: the paper, a tag. */
  aside?: ReactNode;
  description: string;
}

interface Props<V extends string> {
  label: string;
  choices: readonly Choice<V>[];
  value: V;
  onChange: (value: V) => void;
}

/** A radio group of cards that each explain their choice; arrows move and choose, as in any radio group. */
export function ChoiceCards<V extends string>({ label, choices, value, onChange }: Props<V>) {
  const prefix = useId();
  const groupRef = useRef<HTMLDivElement>(null);
  const chosen = choices.findIndex((choice) => choice.value === value);

  const onKeyDown = (event: KeyboardEvent) => {
    const next = rovingIndex(event, chosen, choices.length, true);
    const target = next === null ? undefined : choices[next];
    if (next === null || !target) return;
    event.preventDefault();
    onChange(target.value);
    groupRef.current?.querySelectorAll<HTMLElement>('[role="radio"]')[next]?.focus();
  };

  return (
    <div ref={groupRef} role="radiogroup" aria-label={label} className="print-choices" onKeyDown={onKeyDown}>
      {choices.map((choice, index) => {
        const on = index === chosen;
        const describedBy = `${prefix}-${choice.value}`;
        return (
          <button
            key={choice.value}
            type="button"
            role="radio"
            aria-checked={on}
            aria-label={choice.label}
            aria-describedby={describedBy}
            tabIndex={on || (chosen < 0 && index === 0) ? 0 : -1}
            className={cx('print-choice', on && 'is-on')}
            onClick={() => onChange(choice.value)}
          >
            <span className="print-choice__head">
              <span className="print-choice__label">{choice.label}</span>
              {choice.aside}
            </span>
            <span className="print-choice__description" id={describedBy}>
              {choice.description}
            </span>
          </button>
        );
      })}
    </div>
  );
}
