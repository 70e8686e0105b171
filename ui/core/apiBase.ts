const API_PATH = '/api/v1';
export const LOCAL_SERVICE_URL = 'http://127.0.0.1:8787';
const SERVICE_URL: string = (import.meta.env.VITE_SERVICE_URL || LOCAL_SERVICE_URL).replace(/\/+$/, '');

/**
 * The service's base URL when none is stored: the build setting, whatever the page's own origin is (the
 * desktop program serves the UI from an origin of its own, plain http on some systems, that has no service).
 */
export function defaultApiBase(): string {
  return SERVICE_URL + API_PATH;
}

/** Scheme, host and port of a base URL, for messages; the text itself when it is not a URL. */
export function apiOrigin(base: string): string {
  try {
    return new URL(base).origin;
  } catch {
    return base;
  }
}
