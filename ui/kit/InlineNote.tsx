import type { ReactNode } from 'react';
import { IconInfo } from './icons';
import { toneStyle } from './tone';
import './states.css';

export function InlineNote({ children }: { children?: ReactNode }) {
  return (
    <div className="note" style={toneStyle('info')}>
      <IconInfo size={15} className="note__icon" />
      <div>{children}</div>
    </div>
  );
}
