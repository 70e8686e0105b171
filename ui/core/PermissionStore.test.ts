// @vitest-environment node
import { beforeEach, describe, expect, it } from 'vitest';
import { installHeldFetch, type HeldRequest } from './testing/heldFetch';
import { installNodeWindow } from './testing/nodeWindow';

installNodeWindow();
const { AuthState } = await import('./AuthState');
const { PermissionStore, listenPermissionEvents } = await import('./PermissionStore');
const { SessionStore } = await import('./SessionStore');
const { SIGNED_IN_EVENT, TENANT_CHANGED_EVENT } = await import('./authEvents');

const fetchControl = installHeldFetch();
const requests = fetchControl.requests;

/** The snapshot the fake service gives: the association from the header and a key naming the request. */
function answerSnapshot(request: HeldRequest, role = 'treasurer'): void {
  const tenant = request.headers['X-Tenant-ID'];
  request.reply(200, {
    data: { tenant_id: tenant ? Number(tenant) : null, role, permissions: [`key.${requests.indexOf(request) + 1}`], features: {} },
  });
}

beforeEach(() => {
  localStorage.clear();
  requests.length = 0;
  fetchControl.setAuto((request) => answerSnapshot(request));
  SessionStore.base = 'http://127.0.0.1:9/api/v1';
  SessionStore.token = 'tok';
  SessionStore.user = { id: 1 };
  AuthState.resetFromStorage();
  AuthState.selectTenant('1');
  PermissionStore.reset();
});

describe('PermissionStore: cache and forced loads', () => {
  it('loads once per association and serves the cache until forced', async () => {
    expect((await PermissionStore.ensure()).tenantId).toBe('1');
    await PermissionStore.ensure();
    AuthState.selectTenant('2');
    await PermissionStore.ensure();
    AuthState.selectTenant('1');
    await PermissionStore.ensure();
    expect(requests.map((r) => r.headers['X-Tenant-ID'])).toEqual(['1', '2']);
    expect(PermissionStore.can('key.1')).toBe(true);

    await PermissionStore.refresh();
    expect(requests).toHaveLength(3);
    expect(PermissionStore.can('key.3')).toBe(true);
    expect(PermissionStore.can('key.1')).toBe(false);
  });

  it('concurrent unforced callers share one request; a forced one starts another', async () => {
    fetchControl.setAuto(undefined);
    const shared = [PermissionStore.ensure(), PermissionStore.ensure()];
    const forced = PermissionStore.refresh();
    expect(requests).toHaveLength(2);
    expect(PermissionStore.loading).toBe(true);
    requests.forEach((request) => answerSnapshot(request));
    const [a, b] = await Promise.all(shared);
    await forced;
    expect(a).toBe(b);
    expect(PermissionStore.loading).toBe(false);
  });

  it('shows the cached snapshot while a forced load runs, and the last to finish is published', async () => {
    await PermissionStore.ensure();
    fetchControl.setAuto(undefined);
    const first = PermissionStore.refresh();
    const second = PermissionStore.refresh();
    expect(PermissionStore.can('key.1')).toBe(true);
    const [, older, newer] = requests;
    if (!older || !newer) throw new Error('two requests expected');
    answerSnapshot(newer);
    await second;
    answerSnapshot(older);
    await first;
    expect(PermissionStore.can('key.2')).toBe(true);
  });

  it('an answer for an association the user has left only fills the cache', async () => {
    fetchControl.setAuto(undefined);
    const slow = PermissionStore.ensure();
    AuthState.selectTenant('2');
    const current = PermissionStore.ensure();
    const [forOne, forTwo] = requests;
    if (!forOne || !forTwo) throw new Error('two requests expected');
    answerSnapshot(forTwo);
    await current;
    answerSnapshot(forOne);
    await slow;
    expect(PermissionStore.snapshot.tenantId).toBe('2');
    AuthState.selectTenant('1');
    expect((await PermissionStore.ensure()).tenantId).toBe('1');
    expect(requests).toHaveLength(2);
  });

  it('reset forgets the cache and ignores the answer of a request sent before it', async () => {
    fetchControl.setAuto(undefined);
    const slow = PermissionStore.ensure();
    PermissionStore.reset();
    requests[0]?.reply(200, { data: { tenant_id: 1, role: 'admin' } });
    await slow;
    expect(PermissionStore.snapshot.tenantId).toBeNull();
    expect(PermissionStore.loading).toBe(false);
  });

  it('without a token publishes the empty snapshot and asks nothing', async () => {
    SessionStore.token = null;
    expect((await PermissionStore.ensure()).tenantId).toBeNull();
    expect(requests).toHaveLength(0);
  });
});

describe('PermissionStore: failures', () => {
  it('keeps the previous snapshot and exposes the message; a later success clears it', async () => {
    await PermissionStore.ensure();
    fetchControl.setAuto((request) => request.reply(500, { message: 'Baza de date nu răspunde.' }));
    await PermissionStore.refresh();
    expect(PermissionStore.error).toBe('Baza de date nu răspunde.');
    expect(PermissionStore.snapshot.tenantId).toBe('1');

    fetchControl.setAuto((request) => answerSnapshot(request));
    await PermissionStore.refresh();
    expect(PermissionStore.error).toBeNull();
  });

  it('with the empty snapshot the association role decides: a manager keeps the admin menu, a resident does not', async () => {
    const tenants = [{ id: 1, name: 'A', role: 'Administrator' }];
    fetchControl.setAuto((request) =>
      request.url.pathname.endsWith('/tenants/mine') ? request.reply(200, { data: tenants }) : request.fail(),
    );
    await AuthState.loadTenants();
    await PermissionStore.ensure();
    expect(PermissionStore.error).toMatch(/Serverul nu răspunde/);
    expect(PermissionStore.can('settings.manage')).toBe(true);
    expect(PermissionStore.canSeeAdminMenu).toBe(true);

    tenants[0] = { id: 1, name: 'A', role: 'resident' };
    await AuthState.loadTenants();
    expect(PermissionStore.can('settings.manage')).toBe(false);
    expect(PermissionStore.canSeeAdminMenu).toBe(false);
  });
});

describe('PermissionStore: window events', () => {
  it('a tenant switch forces a load; a desktop sign-in starts from an empty cache', async () => {
    const stop = listenPermissionEvents();
    try {
      await PermissionStore.ensure();
      window.dispatchEvent(new Event(TENANT_CHANGED_EVENT));
      await expect.poll(() => requests.length).toBe(2);

      fetchControl.setAuto(undefined);
      window.dispatchEvent(new Event(SIGNED_IN_EVENT));
      expect(PermissionStore.snapshot.tenantId).toBeNull();
      expect(requests).toHaveLength(3);
    } finally {
      stop();
    }
  });
});
