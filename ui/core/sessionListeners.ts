type Listener = () => void;

/** Run when an authenticated call answers 401 (the session has already been cleared). */
export const sessionExpiredListeners: Set<Listener> = new Set();

/** Run by `logout` after the session is cleared. */
export const signOutListeners: Set<Listener> = new Set();

/** One failing listener must not keep the others from cleaning up. */
export function runListeners(listeners: Set<Listener>): void {
  for (const listener of [...listeners]) {
    try {
      listener();
    } catch {
      /* ignored on purpose */
    }
  }
}
