import type { CSSProperties, ReactNode } from 'react';
import './layout.css';

export type GridProps = { min?: number; children?: ReactNode };

/** As many columns of at least `min` pixels as fit. */
export function Grid({ min = 200, children }: GridProps) {
  return (
    <div className="grid" style={{ '--grid-min': `${min}px` } as CSSProperties}>
      {children}
    </div>
  );
}
