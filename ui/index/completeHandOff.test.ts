// @vitest-environment node
import { beforeEach, describe, expect, it, vi } from 'vitest';
import { installHeldFetch } from '../core/testing/heldFetch';
import { installNodeWindow } from '../core/testing/nodeWindow';

installNodeWindow();
const toastShow = vi.fn();
vi.mock('../kit/toast', () => ({ toast: { show: (entry: unknown) => toastShow(entry) } }));
const { completeHandOff } = await import('./completeHandOff');
const { AuthState } = await import('../core/AuthState');
const { SessionStore } = await import('../core/SessionStore');
const { SIGNED_IN_EVENT } = await import('../core/authEvents');

const fetchControl = installHeldFetch();

beforeEach(() => {
  localStorage.clear();
  toastShow.mockClear();
  fetchControl.requests.length = 0;
  Object.assign(window.location, { hash: '', pathname: '/login', search: '' });
  SessionStore.base = 'http://127.0.0.1:9/api/v1';
  AuthState.resetFromStorage();
});

describe('browser sign-in hand-off', () => {
  it('turns the token into the session, announces it and goes to the dashboard', async () => {
    fetchControl.setAuto((request) =>
      request.url.pathname.endsWith('/me')
        ? request.reply(200, { data: { id: 9, name: 'Ana' } })
        : request.reply(200, { data: [{ id: 4, name: 'Bloc' }] }),
    );
    const navigate = vi.fn();
    const signedIn = vi.fn();
    window.addEventListener(SIGNED_IN_EVENT, signedIn);
    await completeHandOff('tok-from-browser-123', navigate);
    window.removeEventListener(SIGNED_IN_EVENT, signedIn);

    expect(fetchControl.requests[0]?.headers.Authorization).toBe('Bearer tok-from-browser-123');
    expect(SessionStore.token).toBe('tok-from-browser-123');
    expect(AuthState.isAuthenticated).toBe(true);
    expect(AuthState.tenantId).toBe('4');
    expect(signedIn).toHaveBeenCalledTimes(1);
    expect(navigate).toHaveBeenCalledWith('/dashboard', { replace: true });
    expect(toastShow).not.toHaveBeenCalled();
  });

  it.each<[string, (r: { reply(s: number, b: unknown): void; fail(): void }) => void, string]>([
    ['a rejected token', (r) => r.reply(401, {}), 'Conectarea cu Google a fost respinsă de server. Încearcă din nou.'],
    ['a server fault', (r) => r.reply(500, { message: 'Baza de date e oprită.' }), 'Conectarea cu Google nu s-a terminat: Baza de date e oprită.'],
  ])('%s ends in a toast and no session', async (_case, answer, text) => {
    fetchControl.setAuto(answer);
    const navigate = vi.fn();
    await completeHandOff('tok-from-browser-123', navigate);
    expect(navigate).not.toHaveBeenCalled();
    expect(toastShow).toHaveBeenCalledWith({ title: 'Autentificare cu Google', description: text, tone: 'error' });
    if (text.includes('respinsă')) expect(SessionStore.token).toBeNull();
  });
});
