// The webview may refuse storage (private mode, quota, a locked profile): every access is wrapped so that
// a failed read counts as an absent value and a failed write is ignored.

export interface SafeStorage {
  get(key: string): string | null;
  set(key: string, value: string): void;
  remove(key: string): void;
}

function safeStorage(pick: () => Storage): SafeStorage {
  return {
    get(key) {
      try {
        return pick().getItem(key);
      } catch {
        return null;
      }
    },
    set(key, value) {
      try {
        pick().setItem(key, value);
      } catch {
        /* ignored on purpose */
      }
    },
    remove(key) {
      try {
        pick().removeItem(key);
      } catch {
        /* ignored on purpose */
      }
    },
  };
}

/** Local storage: kept across runs. */
export const localValues: SafeStorage = safeStorage(() => window.localStorage);

/** Session storage: cleared when the webview closes. */
export const sessionValues: SafeStorage = safeStorage(() => window.sessionStorage);

/** Reads a JSON value; anything unparsable reads as absent. */
export function readJson(store: SafeStorage, key: string): unknown {
  const text = store.get(key);
  if (text === null) return null;
  try {
    return JSON.parse(text) as unknown;
  } catch {
    return null;
  }
}
