import type { ReactNode } from 'react';
import { NavLink, useNavigate } from 'react-router-dom';
import { AuthState } from '../../core/AuthState';
import { GROUP_LABELS, MODULE_GROUPS } from '../../core/moduleCatalogue';
import { visibleModules } from '../../core/moduleVisibility';
import { PermissionStore } from '../../core/PermissionStore';
import { useAuthState } from '../../core/useAuthState';
import { usePermissions } from '../../core/usePermissions';
import { Button } from '../../kit/Button';
import { ApartmentSwitcher } from './ApartmentSwitcher';
import { TenantSwitcher } from './TenantSwitcher';
import { useFrameStart } from './useFrameStart';
import './frame.css';

/** A plain signed-in frame: association and apartment switchers, the menu the user may see, sign-out. */
export function SignedInFrame({ children }: { children: ReactNode }) {
  const navigate = useNavigate();
  const auth = useAuthState();
  usePermissions();
  const hidden = useFrameStart();
  const context = PermissionStore.gateContext();

  const signOut = () => {
    PermissionStore.reset();
    AuthState.signOut();
    navigate('/login', { replace: true });
  };

  return (
    <div className="frame">
      <header className="frame__header">
        <img src="/logo-icon.svg" alt="" width={24} height={24} />
        <TenantSwitcher />
        <ApartmentSwitcher />
        <span className="frame__spacer" />
        <span className="frame__title">{auth.user?.name}</span>
        <Button variant="ghost" title="Deconectare" onClick={signOut}>
          Deconectare
        </Button>
      </header>
      <nav className="frame__nav" aria-label="Meniu">
        {MODULE_GROUPS.map((group) => {
          const entries = visibleModules(context, group).filter((module) => !hidden.has(module.id));
          if (entries.length === 0) return null;
          return (
            <section key={group} aria-label={GROUP_LABELS[group]}>
              <h2 className="frame__group">{GROUP_LABELS[group]}</h2>
              {entries.map((module) => (
                <NavLink key={module.id} className="frame__link" to={module.route}>
                  {module.label}
                </NavLink>
              ))}
            </section>
          );
        })}
      </nav>
      <main className="frame__main">{children}</main>
    </div>
  );
}
