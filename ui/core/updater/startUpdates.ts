import { HostBridge } from '../HostBridge';
import { startUpdateScheduler } from './updateScheduler';
import { updateStore } from './updateStore';

let started = false;

/** Starts the background update checks once per page, and only inside the desktop program. */
export function startUpdates(): void {
  if (started || !HostBridge.isDesktopHost || HostBridge.isMobileHost) return;
  started = true;
  updateStore.enable();
  startUpdateScheduler({ check: () => void updateStore.checkForUpdate(), lastCheckStartedAt: updateStore.lastCheckStartedAt });
}
