import type { ReactNode } from 'react';
import './layout.css';

export function Hint({ children }: { children?: ReactNode }) {
  return <p className="hint">{children}</p>;
}
