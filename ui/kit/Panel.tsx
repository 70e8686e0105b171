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
    <section className={cx('panel', fill && 'panel--fill')}>
      {hasHeader && (
        <header className="panel__header">
          <div className="panel__heading">
            {title != null && <h2 className="panel__title">{title}</h2>}
            {subtitle != null && <p className="panel__subtitle">{subtitle}</p>}
          </div>
          {actions != null && <div className="panel__actions">{actions}</div>}
        </header>
      )}
      <div className={cx('panel__body', flush && 'panel__body--flush')}>{children}</div>
      {footer != null && <footer className="panel__footer">{footer}</footer>}
    </section>
  );
}
