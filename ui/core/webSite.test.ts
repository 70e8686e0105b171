import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';

beforeEach(() => {
  localStorage.clear();
  vi.resetModules();
});
afterEach(() => {
  vi.unstubAllEnvs();
});

describe('webSignInUrl', () => {
  it('follows the service the UI talks to when the build names no sign-in page', async () => {
    vi.stubEnv('VITE_WEB_SIGN_IN_URL', '');
    vi.stubEnv('VITE_SERVICE_URL', 'http://127.0.0.1:8800/');
    const { webSignInUrl, webSignInBrowserUrl } = await import('./webSite');
    const { SessionStore } = await import('./SessionStore');
    // The default API base is the build setting, not the page's own origin.
    expect(SessionStore.base).toBe('http://127.0.0.1:8800/api/v1');
    expect(webSignInUrl()).toBe('http://127.0.0.1:8800/desktop/auth/google');
    SessionStore.base = 'http://127.0.0.1:9123/api/v1';
    expect(webSignInUrl()).toBe('http://127.0.0.1:9123/desktop/auth/google');
    expect(webSignInBrowserUrl()).toBe('http://127.0.0.1:9123/desktop/auth/google?return=web');
  });

  it('uses the build setting when one is given, whatever the API base', async () => {
    vi.stubEnv('VITE_WEB_SIGN_IN_URL', 'https://treplinor.ro/desktop/auth/google');
    const { webSignInUrl, webSignInBrowserUrl } = await import('./webSite');
    const { SessionStore } = await import('./SessionStore');
    SessionStore.base = 'http://127.0.0.1:9123/api/v1';
    expect(webSignInUrl()).toBe('https://treplinor.ro/desktop/auth/google');
    expect(webSignInBrowserUrl()).toBe('https://treplinor.ro/desktop/auth/google?return=web');
  });
});
