import type { ReactNode } from 'react';
import { cx } from './cx';
import './layout.css';

export type PageProps = { padded?: boolean; children?: ReactNode };

/** A screen's full-height column; the screen scrolls here, never the whole page. */
export function Page({ padded = true, children }: PageProps) {
  return <div className={cx('page', padded && 'page--padded')}>{children}</div>;
}
