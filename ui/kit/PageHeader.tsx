import type { ReactNode } from 'react';
import './layout.css';

export type PageHeaderProps = { title: ReactNode; subtitle?: ReactNode; actions?: ReactNode };

export function PageHeader({ title, subtitle, actions }: PageHeaderProps) {
  return (
    <header className="k-page-header">
      <div className="k-page-header__text">
        <h1 className="k-page-header__title">{title}</h1>
        {subtitle != null && <p className="k-page-header__subtitle">{subtitle}</p>}
      </div>
      {actions != null && <div className="k-page-header__actions">{actions}</div>}
    </header>
  );
}
