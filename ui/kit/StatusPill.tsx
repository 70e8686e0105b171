import type { ReactNode } from 'react';
import { cx } from './cx';
import { toneStyle, type Tone } from './tone';
import './controls.css';

export type StatusPillProps = { tone?: Tone; dot?: boolean; size?: 'sm' | 'md'; children?: ReactNode };

export function StatusPill({ tone = 'neutral', dot = true, size = 'md', children }: StatusPillProps) {
  return (
    <span className={cx('pill', size === 'sm' && 'pill--sm')} style={toneStyle(tone)}>
      {dot && <span className="pill__dot" aria-hidden="true" />}
      {children}
    </span>
  );
}
