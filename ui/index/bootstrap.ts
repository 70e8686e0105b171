import { DisplayPrefs } from '../core/DisplayPrefs';
import { ThemeStore } from '../core/ThemeStore';
import { WorkPeriod } from '../core/WorkPeriod';
import { applyStorageVersionRule } from '../core/storageVersion';
import { applyPlatformMarkers } from '../kit/platformMarkers';
import { HostBridge } from '../core/HostBridge';
import { setHostEventSubscriber } from '../core/listenAuthHandOff';
import { AuthState } from '../core/AuthState';
import { apartmentReader } from '../domain/apartments/apartmentCalls';

export const MISSING_ROOT_MESSAGE = 'Lipsește #root din index.html';
const SPLASH_FADE_MS = 260;

/** What the page remembers is settled once, before anything renders. */
export function settleStoredState(): void {
  applyStorageVersionRule();
  ThemeStore.load();
  DisplayPrefs.load();
  WorkPeriod.load();
  applyPlatformMarkers();
  connectHostEvents();
  AuthState.readApartmentsWith(apartmentReader);
}

/** Inside the desktop program, host events (the browser sign-in hand-off) arrive through the bridge. */
function connectHostEvents(): void {
  if (!HostBridge.isDesktopHost) return;
  setHostEventSubscriber((event, handler) => HostBridge.listen(event, (hostEvent) => handler(hostEvent.payload)));
}

export function findMountPoint(doc: Document = document): HTMLElement {
  const root = doc.getElementById('root');
  if (!root) throw new Error(MISSING_ROOT_MESSAGE);
  return root;
}

/** Fades the splash out on the next frame (clicks already pass through) and removes it afterwards. */
export function dismissSplash(doc: Document = document): void {
  requestAnimationFrame(() => {
    const splash = doc.getElementById('splash');
    if (!splash) return;
    splash.classList.add('splash-out');
    setTimeout(() => splash.remove(), SPLASH_FADE_MS);
  });
}

/** Called once the root component has mounted; tests and the host wait for the flag. */
export function markMounted(doc: Document = document): void {
  if (doc.documentElement.dataset.mounted === '1') return;
  doc.documentElement.dataset.mounted = '1';
  dismissSplash(doc);
}
