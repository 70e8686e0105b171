import { isDesktopHost } from './isDesktopHost';

export const AUTH_HAND_OFF_EVENT = 'treplinor://auth';

export type AuthHandOffHandler = (token: string) => void;

/** How the host bridge subscribes to one of its events; returns the unsubscribe function. */
export type HostEventSubscriber = (event: string, handler: (payload: unknown) => void) => Promise<() => void> | (() => void);

let hostSubscriber: HostEventSubscriber | null = null;

/** The host bridge registers its event subscription here when the page runs inside the desktop program. */
export function setHostEventSubscriber(subscriber: HostEventSubscriber | null): void {
  hostSubscriber = subscriber;
}

/** Tokens handed back from the browser sign-in; does nothing outside the desktop program. */
export function listenAuthHandOff(handler: AuthHandOffHandler): () => void {
  if (!isDesktopHost() || !hostSubscriber) return () => undefined;
  let unsubscribe: (() => void) | null = null;
  let stopped = false;
  const onPayload = (payload: unknown) => {
    if (typeof payload === 'string' && payload !== '') handler(payload);
  };
  try {
    Promise.resolve(hostSubscriber(AUTH_HAND_OFF_EVENT, onPayload))
      .then((off) => {
        if (stopped) off();
        else unsubscribe = off;
      })
      .catch(() => undefined);
  } catch {
    /* a subscription that fails leaves e-mail sign-in working */
  }
  return () => {
    stopped = true;
    unsubscribe?.();
  };
}
