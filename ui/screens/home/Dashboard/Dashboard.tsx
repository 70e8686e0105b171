import { useCallback, useEffect, useRef, useState } from 'react';
import { ApiError } from '../../../core/ApiError';
import { AuthState } from '../../../core/AuthState';
import { DATA_CHANGED_EVENT, isDashboardDirty, takeDashboardDirty } from '../../../core/dataChanged';
import { PermissionStore } from '../../../core/PermissionStore';
import { useAuthState } from '../../../core/useAuthState';
import { Button } from '../../../kit/Button';
import { ErrorState } from '../../../kit/ErrorState';
import { Page } from '../../../kit/Page';
import { PageHeader } from '../../../kit/PageHeader';
import { SkeletonCards } from '../../../kit/SkeletonCards';
import { useResource } from '../../../kit/screen/useResource';
import { isTypingTarget } from '../../../kit/useScreenShortcuts';
import { loadAdminDashboard, loadResidentDashboard } from '../../../domain/dashboard/dashboardCalls';
import type { AdminDashboard } from '../../../domain/dashboard/dashboardRead';
import type { ResidentDashboard } from '../../../domain/dashboard/residentRead';
import { AdminBoard } from './AdminBoard';
import { ResidentBoard } from './ResidentBoard';
import './dashboard.css';

type Board = { kind: 'admin'; data: AdminDashboard } | { kind: 'resident'; data: ResidentDashboard; apartmentId: string | null };

async function loadBoard(fresh: boolean, apartmentId: string | null, signal: AbortSignal): Promise<Board> {
  await PermissionStore.ensure();
  if (PermissionStore.canSeeAdminMenu) {
    try {
      return { kind: 'admin', data: await loadAdminDashboard(fresh, signal) };
    } catch (error) {
      // A role with the menu but without the association's figures sees its own apartment instead.
      if (!(error instanceof ApiError && error.status === 403)) throw error;
    }
  }
  return { kind: 'resident', data: await loadResidentDashboard(apartmentId, signal), apartmentId };
}

export function Dashboard() {
  const auth = useAuthState();
  // Set by the user's refresh or taken from the dirty flag; cleared only once a fresh answer arrives, so a
  // load that is replaced half way does not lose the request for a recomputation.
  const wantsFresh = useRef(false);
  const board = useResource<Board>(
    async ({ signal }) => {
      wantsFresh.current = takeDashboardDirty() || wantsFresh.current;
      const answer = await loadBoard(wantsFresh.current, auth.apartmentId, signal);
      wantsFresh.current = false;
      return answer;
    },
    [auth.tenantId, auth.apartmentId],
    { followDataChanged: false },
  );
  const { reload } = board;
  const [refreshes, bumpRefreshes] = useCounter();

  const refresh = useCallback(() => {
    wantsFresh.current = true;
    bumpRefreshes();
    reload();
  }, [reload, bumpRefreshes]);

  useEffect(() => {
    const reloadIfDirty = () => {
      if (document.visibilityState === 'visible' && isDashboardDirty()) {
        bumpRefreshes();
        reload();
      }
    };
    const onKeyDown = (event: KeyboardEvent) => {
      if (event.key !== 'r' && event.key !== 'R') return;
      if (event.ctrlKey || event.metaKey || event.altKey || event.defaultPrevented || event.isComposing) return;
      if (isTypingTarget(event.target) || (event.target instanceof Element && event.target.closest('[role="dialog"]'))) return;
      event.preventDefault();
      refresh();
    };
    window.addEventListener(DATA_CHANGED_EVENT, reloadIfDirty);
    document.addEventListener('visibilitychange', reloadIfDirty);
    window.addEventListener('keydown', onKeyDown);
    return () => {
      window.removeEventListener(DATA_CHANGED_EVENT, reloadIfDirty);
      document.removeEventListener('visibilitychange', reloadIfDirty);
      window.removeEventListener('keydown', onKeyDown);
    };
  }, [reload, refresh, bumpRefreshes]);

  const data = board.data;
  const subtitle = [
    AuthState.tenant?.name ?? '',
    data?.kind === 'admin' && data.data.periodLabel !== '' ? `luna de lucru: ${data.data.periodLabel}` : '',
    data?.kind === 'resident' && AuthState.apartment ? `apartamentul ${AuthState.apartment.number}` : '',
  ]
    .filter((part) => part !== '')
    .join(' · ');

  return (
    <Page>
      <PageHeader
        title="Acasă"
        subtitle={subtitle === '' ? undefined : subtitle}
        actions={
          <Button icon="refresh" shortcut="R" loading={board.loading && data !== undefined} onClick={refresh}>
            Reîmprospătează
          </Button>
        }
      />
      {board.error && !data ? (
        <ErrorState title="Nu am putut încărca panoul" error={board.error} onRetry={board.restart} />
      ) : !data ? (
        <div className="dashboard" aria-busy="true">
          <SkeletonCards count={8} min={220} />
        </div>
      ) : data.kind === 'admin' ? (
        <AdminBoard board={data.data} refreshes={refreshes} />
      ) : (
        <ResidentBoard board={data.data} apartmentId={data.apartmentId} refreshes={refreshes} />
      )}
    </Page>
  );
}

/** A number that grows on each refresh, for the parts of the board that load on their own. */
function useCounter(): [number, () => void] {
  const [value, setValue] = useState(0);
  const bump = useCallback(() => setValue((current) => current + 1), []);
  return [value, bump];
}
