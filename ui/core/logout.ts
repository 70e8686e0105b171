import { SessionStore } from './SessionStore';
import { runListeners, signOutListeners } from './sessionListeners';
import { localValues } from './storage';

export { sessionExpiredListeners, signOutListeners } from './sessionListeners';

const PUSH_DEVICE_KEY = 'treplinor.push.deviceId';

/** Signs out locally at once; the service is told without waiting, and its answer does not matter. */
export function logout(): void {
  const token = SessionStore.token;
  const deviceId = localValues.get(PUSH_DEVICE_KEY);
  const base = SessionStore.base;

  SessionStore.clear();
  runListeners(signOutListeners);

  if (!token) return;
  const headers: Record<string, string> = { Accept: 'application/json', Authorization: `Bearer ${token}` };
  if (deviceId) headers['X-Device-Id'] = deviceId;
  try {
    // keepalive lets the request finish when sign-out is followed by closing the window.
    fetch(`${base.replace(/\/$/, '')}/logout`, { method: 'POST', headers, keepalive: true }).catch(() => undefined);
  } catch {
    /* fetch itself may throw on a malformed base: the local sign-out already happened */
  }
}
