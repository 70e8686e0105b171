import { readJson, type SafeStorage } from '../storage';
import { POSTPONE_MS } from './updaterTimes';

const SNOOZE_KEY = 'treplinor.updater.snooze';

/** Remembers that the user postponed this version for a day. */
export function postponeVersion(storage: SafeStorage, version: string, now: number): void {
  storage.set(SNOOZE_KEY, JSON.stringify({ version, until: now + POSTPONE_MS }));
}

/** Whether this version was postponed and the day has not yet passed; a malformed record postpones nothing. */
export function isPostponed(storage: SafeStorage, version: string, now: number): boolean {
  const record = readJson(storage, SNOOZE_KEY);
  if (record === null || typeof record !== 'object') return false;
  const { version: postponed, until } = record as { version?: unknown; until?: unknown };
  return postponed === version && typeof until === 'number' && until > now;
}
