export const STORAGE_VERSION = '3';
export const STORAGE_VERSION_KEY = 'treplinor.storageVersion';
export const API_BASE_KEY = 'treplinor.apiBase';

/**
 * An API base stored by an older layout of the storage may point at a retired server, so it is dropped once
 * when the version changes. If storage cannot be read at all the rule is skipped.
 */
export function applyStorageVersionRule(): void {
  try {
    const storage = window.localStorage;
    if (storage.getItem(STORAGE_VERSION_KEY) === STORAGE_VERSION) return;
    storage.removeItem(API_BASE_KEY);
    storage.setItem(STORAGE_VERSION_KEY, STORAGE_VERSION);
  } catch {
    /* storage unavailable: nothing to migrate */
  }
}
