import { useEffect, useRef, useState, type ReactNode } from 'react';
import { useLocation, useNavigate } from 'react-router-dom';
import { isDesktopHost } from '../isDesktopHost';
import { moduleHref, type ModuleEntry, type ModuleGroup } from '../moduleCatalogue';
import { visibleModules } from '../moduleVisibility';
import { PermissionStore } from '../PermissionStore';
import { recentModules, rememberRoute } from '../recentRoutes';
import { usePermissions } from '../usePermissions';
import { RequiredUpdateDialog } from '../updater/RequiredUpdateDialog';
import { startUpdates } from '../updater/startUpdates';
import { UpdateBanner } from '../updater/UpdateBanner';
import { useEscapeLayer } from '../../kit/overlay/useEscapeLayer';
import { useOverlayFocus } from '../../kit/overlay/useOverlayFocus';
import { useScrollLock } from '../../kit/overlay/useScrollLock';
import { BottomTabs } from './BottomTabs';
import { CommandPalette } from './CommandPalette';
import { ShellHeader } from './ShellHeader';
import { Sidebar } from './Sidebar';
import { TopBar } from './TopBar';
import { useNarrowWindow } from './useNarrowWindow';
import { useOnline } from './useOnline';
import { useShellKeys } from './useShellKeys';
import { useShellStart } from './useShellStart';
import { useSwipeDrawer } from './useSwipeDrawer';
import './shell.css';

export interface AppShellProps {
  /** Whether the profile page has its screen (the user block leads there). */
  profileReady: boolean;
  children: ReactNode;
}

/** The layout around every application page: side menu or drawer, header, bottom tabs and the palette. */
export function AppShell({ profileReady, children }: AppShellProps) {
  usePermissions();
  const hidden = useShellStart();
  const narrow = useNarrowWindow();
  const online = useOnline();
  const navigate = useNavigate();
  const { pathname } = useLocation();
  const [collapsed, setCollapsed] = useState(false);
  const [drawerOpen, setDrawerOpen] = useState(false);
  const [closedGroups, setClosedGroups] = useState<ReadonlySet<ModuleGroup>>(new Set());
  const drawerRef = useRef<HTMLDivElement>(null);
  useShellKeys();
  useSwipeDrawer(narrow, drawerOpen, setDrawerOpen);

  const drawerShown = narrow && drawerOpen;
  useEscapeLayer(drawerShown, () => setDrawerOpen(false));
  useScrollLock(drawerShown);
  const trapTab = useOverlayFocus(drawerShown, drawerRef, true);

  // The drawer closes on every navigation and when the window becomes wide.
  const [drawerFor, setDrawerFor] = useState({ pathname, narrow });
  if (drawerFor.pathname !== pathname || drawerFor.narrow !== narrow) {
    setDrawerFor({ pathname, narrow });
    setDrawerOpen(false);
  }
  useEffect(() => rememberRoute(pathname), [pathname]);
  useEffect(startUpdates, []);

  const context = PermissionStore.gateContext();
  const shown = (modules: ModuleEntry[]) => modules.filter((module) => !hidden.has(module.id));
  const visible = shown(visibleModules(context));
  const chooseModule = (module: ModuleEntry) => {
    setDrawerOpen(false);
    if (module.ready) void navigate(moduleHref(module));
  };

  const sidebar = (inDrawer: boolean) => (
    <Sidebar
      collapsed={!inDrawer && collapsed}
      onToggleCollapsed={() => setCollapsed((value) => !value)}
      hidden={hidden}
      closedGroups={closedGroups}
      onToggleGroup={(group) =>
        setClosedGroups((groups) => {
          const next = new Set(groups);
          if (!next.delete(group)) next.add(group);
          return next;
        })
      }
      onChoose={() => setDrawerOpen(false)}
      onClose={inDrawer ? () => setDrawerOpen(false) : undefined}
      profileReady={profileReady}
    />
  );

  return (
    <div className={collapsed && !narrow ? 'shell is-collapsed' : 'shell'} data-narrow={narrow ? '1' : undefined}>
      {!narrow && sidebar(false)}
      {drawerShown && (
        <div className="shell-drawer">
          <div className="shell-drawer__scrim" aria-hidden="true" onClick={() => setDrawerOpen(false)} />
          <div ref={drawerRef} className="shell-drawer__panel" role="dialog" aria-modal="true" aria-label="Meniu principal" onKeyDown={trapTab}>
            {sidebar(true)}
          </div>
        </div>
      )}
      <div className="shell-body">
        {narrow && <TopBar onOpenMenu={() => setDrawerOpen(true)} />}
        <UpdateBanner />
        {isDesktopHost() && !online && (
          <div className="shell-banner" role="status">
            Nu ai conexiune la internet — Treplinor lucrează cu datele din cloud.
          </div>
        )}
        <ShellHeader />
        <main className="shell-page">{children}</main>
        {narrow && <BottomTabs visible={visible} onMore={() => setDrawerOpen(true)} />}
      </div>
      <CommandPalette
        modules={visible}
        recent={shown(recentModules(context))}
        onChooseModule={chooseModule}
        onChooseRoute={(route) => navigate(route)}
      />
      <RequiredUpdateDialog />
    </div>
  );
}
