import { useLocation, useNavigate } from 'react-router-dom';
import { AuthState } from '../AuthState';
import { GROUP_LABELS, MODULE_GROUPS, moduleForRoute, type ModuleEntry, type ModuleGroup } from '../moduleCatalogue';
import { visibleModules } from '../moduleVisibility';
import { paletteControl } from '../paletteControl';
import { PermissionStore } from '../PermissionStore';
import { recentModules } from '../recentRoutes';
import { isMacPlatform, userInitials } from '../shellLabels';
import { useAuthState } from '../useAuthState';
import { useTheme } from '../useTheme';
import { ThemeStore } from '../ThemeStore';
import { cx } from '../../kit/cx';
import { IconButton } from '../../kit/IconButton';
import { Kbd } from '../../kit/Kbd';
import { ApartmentSwitcher } from './ApartmentSwitcher';
import { MenuItem } from './MenuItem';
import { ModuleIcon } from './ModuleIcon';
import { TenantSwitcher } from './TenantSwitcher';
import { WorkMonthSwitcher } from './WorkMonthSwitcher';

export interface SidebarProps {
  collapsed: boolean;
  onToggleCollapsed: () => void;
  /** Module ids the association hides from this user. */
  hidden: ReadonlySet<string>;
  closedGroups: ReadonlySet<ModuleGroup>;
  onToggleGroup: (group: ModuleGroup) => void;
  /** Called when an entry is chosen (the drawer closes). */
  onChoose: () => void;
  /** Present in the narrow window's drawer. */
  onClose?: () => void;
  profileReady: boolean;
}

/** The side menu: logo, switchers, search, recent pages, the groups, and the user's corner. */
export function Sidebar({ collapsed, onToggleCollapsed, hidden, closedGroups, onToggleGroup, onChoose, onClose, profileReady }: SidebarProps) {
  const auth = useAuthState();
  const theme = useTheme();
  const navigate = useNavigate();
  const { pathname } = useLocation();
  const context = PermissionStore.gateContext();
  const current = moduleForRoute(pathname);
  const mac = isMacPlatform();
  const shown = (modules: ModuleEntry[]) => modules.filter((module) => !hidden.has(module.id));
  const recent = collapsed || !context.canSeeAdminMenu ? [] : shown(recentModules(context));
  const item = (module: ModuleEntry, key = module.id) => (
    <li key={key}>
      <MenuItem module={module} current={current?.id === module.id} collapsed={collapsed} onChoose={onChoose} />
    </li>
  );

  const signOut = () => {
    PermissionStore.reset();
    AuthState.signOut();
    navigate('/login', { replace: true });
  };

  return (
    <aside className={cx('shell-sidebar', collapsed && 'is-collapsed', mac && 'is-mac')}>
      <div className="shell-sidebar__top">
        <img className="shell-sidebar__logo" src={collapsed ? '/logo-icon.svg' : theme.isDark ? '/logo-dark.svg' : '/logo.svg'} alt="Treplinor" height={collapsed ? 28 : 26} />
        {onClose && <IconButton label="Închide meniul" icon="x" size="sm" onClick={onClose} />}
      </div>
      <div className="shell-sidebar__switchers">
        <TenantSwitcher />
        {!collapsed && context.canSeeAdminMenu && <WorkMonthSwitcher />}
        <ApartmentSwitcher />
      </div>
      <button type="button" className="shell-search" title={collapsed ? 'Caută funcții…' : undefined} aria-label={collapsed ? 'Caută funcții…' : undefined} onClick={paletteControl.open}>
        <ModuleIcon name="search" size={16} />
        {!collapsed && (
          <>
            <span className="shell-search__text">Caută funcții…</span>
            <Kbd>{mac ? '⌘K' : 'Ctrl+K'}</Kbd>
          </>
        )}
      </button>
      <nav className="shell-nav" aria-label="Meniu">
        {recent.length > 0 && (
          <section className="shell-group" aria-label="Recente">
            <h2 className="shell-group__title shell-group__title--static">Recente</h2>
            <ul className="shell-group__list">{recent.map((module) => item(module, `recent-${module.id}`))}</ul>
          </section>
        )}
        {MODULE_GROUPS.map((group) => {
          const entries = shown(visibleModules(context, group));
          if (entries.length === 0) return null;
          const open = collapsed || !closedGroups.has(group);
          return (
            <section key={group} className="shell-group" aria-label={GROUP_LABELS[group]}>
              {!collapsed && (
                <h2 className="shell-group__title">
                  <button type="button" aria-expanded={open} title={open ? 'Închide secțiunea' : 'Deschide secțiunea'} onClick={() => onToggleGroup(group)}>
                    {GROUP_LABELS[group]}
                  </button>
                </h2>
              )}
              {open && <ul className="shell-group__list">{entries.map((module) => item(module))}</ul>}
            </section>
          );
        })}
      </nav>
      <div className="shell-sidebar__foot">
        <button
          type="button"
          className="shell-foot-btn"
          title={mac ? '⌘⇧D' : 'Ctrl+Shift+D'}
          aria-label={theme.isDark ? 'Temă luminoasă' : 'Temă întunecată'}
          onClick={() => ThemeStore.toggle()}
        >
          <ModuleIcon name={theme.isDark ? 'sun' : 'moon'} size={16} />
          {!collapsed && <span>{theme.isDark ? 'Temă luminoasă' : 'Temă întunecată'}</span>}
        </button>
        {!onClose && (
          <button type="button" className="shell-foot-btn" aria-pressed={collapsed} title="Restrânge meniul" onClick={onToggleCollapsed}>
            <ModuleIcon name="sidebar" size={16} />
            {!collapsed && <span>Restrânge meniul</span>}
          </button>
        )}
        <div className="shell-user">
          <button
            type="button"
            className="shell-user__block"
            disabled={!profileReady}
            title={auth.user?.email ?? undefined}
            onClick={() => {
              onChoose();
              navigate('/profile');
            }}
          >
            <span className="shell-user__initials" aria-hidden="true">
              {userInitials(auth.user?.name)}
            </span>
            {!collapsed && (
              <span className="shell-user__text">
                <span className="shell-user__name">{auth.user?.name}</span>
                <span className="shell-user__email">{auth.user?.email}</span>
              </span>
            )}
          </button>
          <IconButton label="Deconectare" icon={<ModuleIcon name="power" size={16} />} size="sm" onClick={signOut} />
        </div>
      </div>
    </aside>
  );
}
