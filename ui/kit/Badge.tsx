import type { ReactNode } from 'react';
import { renderIcon, type IconInput } from './icons';
import { toneStyle, type Tone } from './tone';
import './controls.css';

export type BadgeProps = { tone?: Tone; icon?: IconInput; children?: ReactNode };

export function Badge({ tone = 'neutral', icon, children }: BadgeProps) {
  return (
    <span className="badge" style={toneStyle(tone)}>
      {icon != null && renderIcon(icon, 12)}
      {children}
    </span>
  );
}
