import { useEffect, useSyncExternalStore } from 'react';
import { useAuthState } from '../../core/useAuthState';
import type { PaperlessRow } from './paperless';
import { loadPaperless, paperlessStore } from './paperlessStore';

/** The selected association's paper-slip rows (empty until read) and the apartments whose change is running. */
export function usePaperless(): { rows: readonly PaperlessRow[]; busy: ReadonlySet<number>; tenantId: string | null; apartmentId: string | null } {
  const { tenantId, apartmentId } = useAuthState();
  const state = useSyncExternalStore(paperlessStore.subscribe, paperlessStore.getSnapshot);
  useEffect(() => {
    void loadPaperless();
  }, [tenantId]);
  const rows = state.tenantId === tenantId ? (state.rows ?? []) : [];
  return { rows, busy: state.busy, tenantId, apartmentId };
}
