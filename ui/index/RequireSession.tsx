import { Navigate, Outlet, useLocation } from 'react-router-dom';
import { AuthState, pageKeyOf } from '../core/AuthState';
import { PermissionStore } from '../core/PermissionStore';
import { isRouteAllowed } from '../core/routeCheck';
import { useAuthState } from '../core/useAuthState';
import { usePermissions } from '../core/usePermissions';
import { Spinner } from '../kit/Spinner';
import { NoAccess } from '../screens/auth/NoAccess';
import { AppShell } from '../core/shell/AppShell';
import { hasScreen } from './applicationScreens';

/** The guard around every application route: session, privacy consent, then the route check. */
export function RequireSession() {
  const auth = useAuthState();
  const permissions = usePermissions();
  const location = useLocation();

  if (!AuthState.isAuthenticated) return <Navigate to="/login" replace />;
  if (auth.user?.privacy_accepted === false) return <Navigate to="/privacy-consent" replace />;

  // A page is drawn once the association's permissions are known (or failed), never before the check can refuse it.
  const settled = permissions.key === (auth.tenantId ?? '') || permissions.error !== null;
  let page;
  if (!settled) page = <Spinner size={24} label="Se încarcă" />;
  else if (!isRouteAllowed(location.pathname, PermissionStore.routeCheckInput())) page = <NoAccess />;
  else page = <Outlet key={pageKeyOf(auth)} />;

  return <AppShell profileReady={hasScreen('/profile')}>{page}</AppShell>;
}
