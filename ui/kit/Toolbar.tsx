import type { ReactNode } from 'react';
import { cx } from './cx';
import './layout.css';

export type ToolbarProps = { bordered?: boolean; children?: ReactNode };

export function Toolbar({ bordered = true, children }: ToolbarProps) {
  return <div className={cx('toolbar', bordered && 'toolbar--bordered')}>{children}</div>;
}
