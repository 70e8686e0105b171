// @vitest-environment node
import { beforeEach, describe, expect, it } from 'vitest';
import { installHeldFetch, type HeldRequest } from './testing/heldFetch';
import { installNodeWindow } from './testing/nodeWindow';

installNodeWindow();
const { AuthState, pageKeyOf } = await import('./AuthState');
const { SessionStore } = await import('./SessionStore');
const { restoreSession } = await import('./signInFlow');
const { apiRequest } = await import('./apiRequest');
const { readAll } = await import('./readList');
AuthState.readApartmentsWith(() => readAll('/apartments'));

type Route = (request: HeldRequest) => void;
const fetchControl = installHeldFetch();
const requests = fetchControl.requests;

const TENANTS = [
  { id: 5, name: 'Bloc M5', role: 'admin' },
  { id: 7, name: 'Bloc C3', role: 'president' },
];

function serve(routes: Record<string, Route>): void {
  fetchControl.setAuto((request) => {
    const path = request.url.pathname.replace('/api/v1', '');
    const route = routes[path];
    if (route) route(request);
    else request.reply(404, { message: 'Nu există.' });
  });
}

const ok = (data: unknown): Route => (request) => request.reply(200, { data });

beforeEach(() => {
  localStorage.clear();
  requests.length = 0;
  SessionStore.base = 'http://127.0.0.1:9/api/v1';
  AuthState.resetFromStorage();
});

describe('AuthState: associations and apartments', () => {
  it('keeps the stored association when it is still the user\'s, else takes the first', async () => {
    serve({ '/tenants/mine': ok(TENANTS) });
    SessionStore.token = 't';
    SessionStore.tenantId = '7';
    await AuthState.loadTenants();
    expect(AuthState.tenant?.name).toBe('Bloc C3');

    SessionStore.tenantId = '99';
    await AuthState.loadTenants();
    expect(AuthState.tenantId).toBe('5');
    expect(SessionStore.tenantId).toBe('5');
  });

  it('switching association forgets the apartment; the apartment list keeps a known id, else the first', async () => {
    const apartments = [
      { id: 11, number: '1' },
      { id: 12, number: '2' },
    ];
    // The list comes paged, as the service's collections answer.
    serve({
      '/tenants/mine': ok(TENANTS),
      '/apartments': (request) => request.reply(200, { data: apartments, current_page: 1, last_page: 1, total: 2 }),
    });
    SessionStore.token = 't';
    await AuthState.loadTenants();
    SessionStore.apartmentId = '12';
    await AuthState.loadApartments();
    expect(AuthState.apartment?.number).toBe('2');

    AuthState.selectTenant(7);
    expect(SessionStore.tenantId).toBe('7');
    expect(SessionStore.apartmentId).toBeNull();
    expect(AuthState.snapshot.apartments).toEqual([]);
    await AuthState.loadApartments();
    expect(AuthState.apartmentId).toBe('11');
  });

  it('the page key follows the user\'s switches, not the shell\'s automatic apartment choice', async () => {
    serve({
      '/tenants/mine': ok(TENANTS),
      '/apartments': (request) => request.reply(200, { data: [{ id: 11, number: '1' }, { id: 12, number: '2' }], current_page: 1, last_page: 1, total: 2 }),
    });
    SessionStore.token = 't';
    await AuthState.loadTenants();
    const opened = pageKeyOf(AuthState.snapshot);
    await AuthState.loadApartments();
    expect(AuthState.apartmentId).toBe('11');
    expect(pageKeyOf(AuthState.snapshot)).toBe(opened);

    AuthState.selectApartment(11);
    expect(pageKeyOf(AuthState.snapshot)).toBe(opened);
    AuthState.selectApartment(12);
    const switched = pageKeyOf(AuthState.snapshot);
    expect(switched).not.toBe(opened);
    AuthState.selectTenant(7);
    expect(pageKeyOf(AuthState.snapshot)).not.toBe(switched);
    const afterTenant = pageKeyOf(AuthState.snapshot);
    await AuthState.loadApartments();
    expect(pageKeyOf(AuthState.snapshot)).toBe(afterTenant);
  });

  it('a failed apartment list is an empty list, without an error', async () => {
    serve({ '/apartments': (request) => request.reply(500, { message: 'x' }) });
    SessionStore.token = 't';
    await expect(AuthState.loadApartments()).resolves.toEqual([]);
    expect(AuthState.apartmentId).toBeNull();
  });

  it('a 401 on any call empties the signed-in state', async () => {
    serve({ '/tenants/mine': ok(TENANTS), '/bills': (request) => request.reply(401, {}) });
    SessionStore.token = 't';
    AuthState.setUser({ id: 1, name: 'Ana' });
    await AuthState.loadTenants();
    await expect(apiRequest('/bills')).rejects.toMatchObject({ status: 401 });
    expect(AuthState.snapshot).toMatchObject({ user: null, tenants: [], tenantId: null });
    expect(AuthState.isAuthenticated).toBe(false);
  });
});

describe('start-up restore', () => {
  it('a valid token gives the user (also when wrapped in "user") and the associations', async () => {
    serve({ '/me': (request) => request.reply(200, { user: { id: 3, name: 'Ana', privacy_accepted: true } }), '/tenants/mine': ok(TENANTS) });
    SessionStore.token = 'good';
    await expect(restoreSession()).resolves.toEqual({ kind: 'ready' });
    expect(AuthState.isAuthenticated).toBe(true);
    expect(AuthState.user?.name).toBe('Ana');
    expect(SessionStore.user?.id).toBe(3);
    expect(AuthState.tenants).toHaveLength(2);
  });

  it('a token the service rejects ends the session quietly', async () => {
    serve({ '/me': (request) => request.reply(401, { message: 'Unauthenticated.' }) });
    SessionStore.token = 'revoked';
    SessionStore.user = { id: 3 };
    await expect(restoreSession()).resolves.toEqual({ kind: 'ready' });
    expect(SessionStore.token).toBeNull();
    expect(AuthState.user).toBeNull();
  });

  it.each<[string, Route]>([
    ['no answer', (request) => request.fail()],
    ['a server fault', (request) => request.reply(502, { message: 'Bad gateway' })],
  ])('%s keeps the session for a retry', async (_case, route) => {
    serve({ '/me': route });
    SessionStore.token = 'kept';
    SessionStore.user = { id: 3 };
    const outcome = await restoreSession();
    expect(outcome.kind).toBe('unreachable');
    expect(SessionStore.token).toBe('kept');
    expect(SessionStore.user?.id).toBe(3);
  });

  it('associations failing after the user loaded also shows the connection problem', async () => {
    serve({ '/me': ok({ id: 3 }), '/tenants/mine': (request) => request.fail() });
    SessionStore.token = 'kept';
    expect((await restoreSession()).kind).toBe('unreachable');
    expect(SessionStore.token).toBe('kept');
  });

  it('without a token asks nothing', async () => {
    await expect(restoreSession()).resolves.toEqual({ kind: 'ready' });
    expect(requests).toHaveLength(0);
  });
});
