import { useCallback, useEffect, useRef, useState } from 'react';
import { RouterProvider } from 'react-router-dom';
import { AuthState } from '../core/AuthState';
import { listenAuthHandOff } from '../core/listenAuthHandOff';
import { logout } from '../core/logout';
import { listenPermissionEvents } from '../core/PermissionStore';
import { restoreSession } from '../core/signInFlow';
import { ConnectionScreen } from '../screens/auth/ConnectionScreen';
import { StartingLogo } from '../screens/auth/StartingLogo';
import { completeHandOff } from './completeHandOff';
import type { AppRouter } from './router';

export interface AppRootProps {
  router: AppRouter;
  onMounted: () => void;
}

type Phase = { kind: 'starting' } | { kind: 'unreachable'; error: unknown; retrying: boolean } | { kind: 'ready' };

/** The application's root: restores the session, then shows the routes (or the connection problem). */
export function AppRoot({ router, onMounted }: AppRootProps) {
  useEffect(onMounted, [onMounted]);
  const [phase, setPhase] = useState<Phase>({ kind: 'starting' });
  const started = useRef(false);

  const restore = useCallback(async () => {
    const outcome = await restoreSession();
    if (outcome.kind === 'ready') {
      AuthState.setReady(true);
      setPhase({ kind: 'ready' });
    } else {
      setPhase({ kind: 'unreachable', error: outcome.error, retrying: false });
    }
  }, []);

  useEffect(() => {
    // The hand-off listener comes first: a token may arrive while the stored session is still being restored.
    const stopHandOff = listenAuthHandOff((token) => void completeHandOff(token, router.navigate));
    const stopPermissionEvents = listenPermissionEvents();
    if (!started.current) {
      started.current = true;
      void restore();
    }
    return () => {
      stopHandOff();
      stopPermissionEvents();
    };
  }, [router, restore]);

  if (phase.kind === 'starting') return <StartingLogo />;
  if (phase.kind === 'unreachable') {
    return (
      <ConnectionScreen
        error={phase.error}
        retrying={phase.retrying}
        onRetry={() => {
          if (phase.retrying) return;
          setPhase({ ...phase, retrying: true });
          void restore();
        }}
        onSignOut={() => {
          logout();
          AuthState.clear();
          AuthState.setReady(true);
          setPhase({ kind: 'ready' });
        }}
      />
    );
  }
  return <RouterProvider router={router} />;
}
