const API_PATH = '/api/v1';
const BUILD_API_BASE: string = import.meta.env.VITE_API_BASE || 'http://127.0.0.1:8787/api/v1';

/**
 * The service's base URL when none is stored. A page served over http(s) (the service's own UI or the dev
 * server, which proxies /api) talks to its own origin; the desktop origin uses the build setting.
 */
export function defaultApiBase(): string {
  const { protocol, origin } = window.location;
  if (protocol === 'http:' || protocol === 'https:') return origin + API_PATH;
  return BUILD_API_BASE;
}

/** Scheme, host and port of a base URL, for messages; the text itself when it is not a URL. */
export function apiOrigin(base: string): string {
  try {
    return new URL(base).origin;
  } catch {
    return base;
  }
}
