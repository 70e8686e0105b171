import type { ReactNode } from 'react';
import { cx } from '../../kit/cx';
import './_auth.css';

export type AuthLayoutProps = {
  title: ReactNode;
  subtitle?: ReactNode;
  /** Shown beside the form on wide windows. */
  side?: ReactNode;
  children?: ReactNode;
};

/** The frame of every account screen: the logo, a title, and the form under it. */
export function AuthLayout({ title, subtitle, side, children }: AuthLayoutProps) {
  return (
    <div className={cx('auth-screen', side != null && 'auth-screen--with-panel')}>
      <main className="auth-screen__main">
        <div className="auth-card">
          <img className="auth-card__logo" src="/logo.svg" alt="Treplinor" />
          <h1 className="auth-card__title">{title}</h1>
          {subtitle != null && <p className="auth-card__subtitle">{subtitle}</p>}
          {children}
        </div>
      </main>
      {side}
    </div>
  );
}
