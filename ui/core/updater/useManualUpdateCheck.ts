import { useCallback, useEffect, useRef, useState } from 'react';
import { toast } from '../../kit/toast';
import { APP_VERSION } from '../appVersion';
import { findManualUpdate, installManualUpdate, type ManualUpdate } from './manualUpdateCheck';
import { hostUpdater, type UpdaterHost } from './updateHost';

export interface ManualUpdateCheck {
  /** The update the last check found, until it is installed. */
  update: ManualUpdate | null;
  busy: 'checking' | 'installing' | null;
  installed: boolean;
  check(): Promise<void>;
  install(): Promise<void>;
}

/** The profile page's "Caută actualizări": independent of the background checks. */
export function useManualUpdateCheck(host: UpdaterHost = hostUpdater): ManualUpdateCheck {
  const [update, setUpdate] = useState<ManualUpdate | null>(null);
  const [busy, setBusyState] = useState<ManualUpdateCheck['busy']>(null);
  // Read synchronously, so that a second click before the next render is still refused.
  const busyNow = useRef<ManualUpdateCheck['busy']>(null);
  const [installed, setInstalled] = useState(false);
  const held = useRef<ManualUpdate | null>(null);
  const mounted = useRef(true);

  // The host keeps each record it hands out; give back the one replaced, and the last one on the way out.
  const hold = useCallback(
    (next: ManualUpdate | null) => {
      const previous = held.current;
      if (previous && previous.rid !== next?.rid) host.release(previous.rid).catch(() => undefined);
      // An answer that arrives after the page has gone has no one to keep it for.
      if (!mounted.current && next) host.release(next.rid).catch(() => undefined);
      held.current = mounted.current ? next : null;
      if (mounted.current) setUpdate(next);
    },
    [host],
  );
  const setBusy = useCallback((next: ManualUpdateCheck['busy']) => {
    busyNow.current = next;
    if (mounted.current) setBusyState(next);
  }, []);
  useEffect(() => {
    mounted.current = true;
    return () => {
      mounted.current = false;
      const last = held.current;
      held.current = null;
      if (last) host.release(last.rid).catch(() => undefined);
    };
  }, [host]);

  const check = useCallback(async () => {
    if (busyNow.current) return;
    setBusy('checking');
    try {
      const found = await findManualUpdate(host);
      hold(found);
      if (found) setInstalled(false);
      else toast('Ai ultima versiune', `Treplinor ${APP_VERSION}`);
    } catch (error) {
      toast.error(error, 'Nu am putut verifica actualizările');
    } finally {
      setBusy(null);
    }
  }, [hold, host, setBusy]);

  const install = useCallback(async () => {
    const target = held.current;
    if (busyNow.current || !target) return;
    setBusy('installing');
    try {
      await installManualUpdate(host, target);
      held.current = null;
      if (mounted.current) {
        setUpdate(null);
        setInstalled(true);
      }
      toast('Actualizarea e instalată', 'Repornește aplicația ca să o folosești.');
    } catch (error) {
      toast.error(error, 'Actualizarea nu a reușit');
    } finally {
      setBusy(null);
    }
  }, [host, setBusy]);

  return { update, busy, installed, check, install };
}
