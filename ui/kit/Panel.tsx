import type { ReactNode } from 'react';
import { cx } from './cx';
import './layout.css';

export type PanelProps = {
  title?: ReactNode;
  subtitle?: ReactNode;
  actions?: ReactNode;
  footer?: ReactNode;
  /** Stretches to the available height. */
  fill?: boolean;
  /** Body without padding, e.g. for a table. */
  flush?: boolean;
  children?: ReactNode;
};

export function Panel({ title, subtitle, actions, footer, fill, flush, children }: PanelProps) {
  const hasHeader = title != null || subtitle != null || actions != null;
  return (
    <section className={cx('k-panel', fill && 'k-panel--fill')}>
      {hasHeader && (
        <header className="k-panel__header">
          <div className="k-panel__heading">
            {title != null && <h2 className="k-panel__title">{title}</h2>}
            {subtitle != null && <p className="k-panel__subtitle">{subtitle}</p>}
          </div>
          {actions != null && <div className="k-panel__actions">{actions}</div>}
        </header>
      )}
      <div className={cx('k-panel__body', flush && 'k-panel__body--flush')}>{children}</div>
      {footer != null && <footer className="k-panel__footer">{footer}</footer>}
    </section>
  );
}
