import { sessionValues } from './storage';

const DIRTY_KEY = 'treplinor.dashboardDirty';
export const DATA_CHANGED_EVENT = 'treplinor:data-changed';

/** After a write, the dashboard is stale and open screens are told to reload; reads change nothing. */
export function markDataChanged(method?: string): void {
  if ((method ?? 'GET').toUpperCase() === 'GET') return;
  sessionValues.set(DIRTY_KEY, '1');
  window.dispatchEvent(new Event(DATA_CHANGED_EVENT));
}

export function isDashboardDirty(): boolean {
  return sessionValues.get(DIRTY_KEY) === '1';
}

/** Reads and resets the flag in one step. */
export function takeDashboardDirty(): boolean {
  if (!isDashboardDirty()) return false;
  sessionValues.remove(DIRTY_KEY);
  return true;
}
