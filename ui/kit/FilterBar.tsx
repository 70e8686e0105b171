import type { ReactNode } from 'react';
import { Button } from './Button';
import './layout.css';

export type FilterBarProps = {
  /** How many filters are active; the reset button shows only above 0. */
  active?: number;
  onReset?: () => void;
  trailing?: ReactNode;
  children?: ReactNode;
};

export function FilterBar({ active = 0, onReset, trailing, children }: FilterBarProps) {
  return (
    <div className="filter-bar">
      {children}
      {onReset && active > 0 && (
        <Button variant="ghost" size="sm" icon="x" onClick={onReset}>
          Șterge filtrele
        </Button>
      )}
      {trailing != null && <div className="filter-bar__trailing">{trailing}</div>}
    </div>
  );
}
