import { localValues } from '../storage';
import { hostUpdater } from './updateHost';
import { createUpdateStore } from './UpdateState';

/** The one update state of the UI. */
export const updateStore = createUpdateStore({
  host: hostUpdater,
  storage: localValues,
  now: () => Date.now(),
  isOnline: () => navigator.onLine,
  // Check and install failures go to the developer console only; the user sees the mapped message.
  log: (message, error) => console.error(message, error),
});
