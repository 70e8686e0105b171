import type { CSSProperties, ReactNode } from 'react';
import { cx } from './cx';
import { toneStyle, type Tone } from './tone';
import './layout.css';

const PADDING = { none: 0, sm: 12, md: 20, lg: 28 } as const;

export type CardProps = {
  padding?: keyof typeof PADDING;
  tone?: Tone;
  elevated?: boolean;
  /** Makes the whole card a button. */
  onClick?: () => void;
  children?: ReactNode;
};

export function Card({ padding = 'md', tone = 'neutral', elevated, onClick, children }: CardProps) {
  const className = cx('card', tone !== 'neutral' && 'card--toned', elevated && 'card--elevated', onClick && 'card--button');
  const style = { padding: PADDING[padding], ...(tone !== 'neutral' ? toneStyle(tone) : {}) } as CSSProperties;
  return onClick ? (
    <button type="button" className={className} style={style} onClick={onClick}>
      {children}
    </button>
  ) : (
    <div className={className} style={style}>
      {children}
    </div>
  );
}
