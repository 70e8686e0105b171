import type { ReactNode } from 'react';
import './layout.css';

export type PageHeaderProps = { title: ReactNode; subtitle?: ReactNode; actions?: ReactNode };

export function PageHeader({ title, subtitle, actions }: PageHeaderProps) {
  return (
    <header className="page-header">
      <div className="page-header__text">
        <h1 className="page-header__title">{title}</h1>
        {subtitle != null && <p className="page-header__subtitle">{subtitle}</p>}
      </div>
      {actions != null && <div className="page-header__actions">{actions}</div>}
    </header>
  );
}
