// @vitest-environment node
import { beforeEach, describe, expect, it, vi } from 'vitest';
import { installHeldFetch, type HeldRequest } from './testing/heldFetch';
import { installNodeWindow } from './testing/nodeWindow';

installNodeWindow();
const { AuthState, FIRST_APARTMENTS, pageKeyOf } = await import('./AuthState');
const { SessionStore } = await import('./SessionStore');
const { restoreSession } = await import('./signInFlow');
const { apiRequest } = await import('./apiRequest');
const { readAll, readPage } = await import('./readList');
const { ApiClient } = await import('./ApiClient');
type Listed = { id: number; number: string };
// The reader the entry hands over, on the service's paged list.
AuthState.readApartmentsWith({
  first: async (size) => {
    const answer = await readPage<Listed>('/apartments', 1, {}, undefined, size);
    return { apartments: answer.data, total: Number(answer.meta?.total) };
  },
  one: (id) => ApiClient.get<Listed>(`/apartments/${id}`),
  all: () => readAll<Listed>('/apartments'),
});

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

describe('AuthState: a long apartment list', () => {
  const REGISTER: Listed[] = Array.from({ length: 230 }, (_, i) => ({ id: 1001 + i, number: String(i + 1) }));
  const pagedRegister: Route = (request) => {
    const page = Number(request.url.searchParams.get('page'));
    const size = Number(request.url.searchParams.get('per_page'));
    const data = REGISTER.slice((page - 1) * size, page * size);
    request.reply(200, { data, current_page: page, last_page: Math.ceil(REGISTER.length / size), per_page: size, total: REGISTER.length });
  };
  const oneUnit: Route = (request) => {
    const found = REGISTER.find((unit) => `/api/v1/apartments/${unit.id}` === request.url.pathname);
    if (found) request.reply(200, { data: found });
    else request.reply(404, { message: 'Nu există.' });
  };
  const listCalls = () => requests.filter((request) => request.url.pathname.endsWith('/apartments'));

  beforeEach(async () => {
    serve({ '/tenants/mine': ok(TENANTS), '/apartments': pagedRegister, '/apartments/1200': oneUnit, '/apartments/1': oneUnit });
    SessionStore.token = 't';
    await AuthState.loadTenants();
    requests.length = 0;
  });

  it('starts with the first page and the total; the whole list is read once, when asked for', async () => {
    await AuthState.loadApartments();
    expect(listCalls()).toHaveLength(1);
    expect(listCalls()[0]?.url.searchParams.get('per_page')).toBe(String(FIRST_APARTMENTS));
    expect(AuthState.snapshot).toMatchObject({ apartmentsTotal: 230, apartmentId: '1001' });
    expect(AuthState.snapshot.apartments).toHaveLength(FIRST_APARTMENTS);

    const key = pageKeyOf(AuthState.snapshot);
    const [all, again] = await Promise.all([AuthState.loadAllApartments(), AuthState.loadAllApartments()]);
    expect(all).toHaveLength(230);
    expect(again).toBe(all);
    expect(AuthState.snapshot).toMatchObject({ apartmentsTotal: 230, apartmentId: '1001' });
    expect(AuthState.snapshot.apartments.map((unit) => unit.id)).toEqual(REGISTER.map((unit) => unit.id));
    expect(pageKeyOf(AuthState.snapshot)).toBe(key);
    const calls = listCalls().length;
    await AuthState.loadAllApartments();
    expect(listCalls()).toHaveLength(calls);
  });

  it.each([
    ['further down the list is read alone and stays chosen', '1200', '1200', 1],
    ['that no longer exists falls back to the first apartment', '1', '1001', 1],
    ['on the first page asks nothing more', '1002', '1002', 0],
  ])('a stored choice %s', async (_case, stored, chosen, singleReads) => {
    SessionStore.apartmentId = stored;
    await AuthState.loadApartments();
    expect(AuthState.apartmentId).toBe(chosen);
    expect(AuthState.apartment?.id).toBe(Number(chosen));
    expect(requests.filter((request) => /\/apartments\/\d+$/.test(request.url.pathname))).toHaveLength(singleReads);
    expect(listCalls()).toHaveLength(1);
  });

  it('a whole list that arrives after a switch of association is dropped', async () => {
    await AuthState.loadApartments();
    fetchControl.setAuto(undefined);
    const reading = AuthState.loadAllApartments();
    await vi.waitFor(() => expect(requests.length).toBeGreaterThan(0));
    AuthState.selectTenant(7);
    fetchControl.setAuto(pagedRegister);
    for (const held of [...requests]) pagedRegister(held);
    await reading;
    expect(AuthState.snapshot).toMatchObject({ tenantId: '7', apartments: [], apartmentsTotal: 0 });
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
