import { afterAll, afterEach, beforeAll, beforeEach, describe, expect, it, vi } from 'vitest';
import { logout, signOutListeners } from './logout';
import { SessionStore } from './SessionStore';
import { startServiceDouble, type ServiceDouble } from './testing/serviceDouble';

let service: ServiceDouble;

beforeAll(async () => {
  service = await startServiceDouble();
});
afterAll(() => service.close());
beforeEach(() => {
  localStorage.clear();
  service.requests.length = 0;
  service.answer(() => ({ status: 500 }));
  SessionStore.base = service.base;
});
afterEach(() => signOutListeners.clear());

describe('logout', () => {
  it('clears the session at once, runs every listener and tells the service without the tenant', async () => {
    SessionStore.token = 'tok-1';
    SessionStore.tenantId = '42';
    SessionStore.apartmentId = '7';
    SessionStore.user = { id: 1 };
    localStorage.setItem('treplinor.push.deviceId', 'dev-9');
    const listener = vi.fn();
    signOutListeners.add(() => {
      throw new Error('broken');
    });
    signOutListeners.add(listener);

    logout();

    expect([SessionStore.token, SessionStore.tenantId, SessionStore.apartmentId, SessionStore.user]).toEqual([
      null,
      null,
      null,
      null,
    ]);
    expect(SessionStore.base).toBe(service.base);
    expect(listener).toHaveBeenCalledTimes(1);
    await expect.poll(() => service.requests.length).toBe(1);
    const [request] = service.requests;
    expect([request?.method, request?.url.pathname]).toEqual(['POST', '/api/v1/logout']);
    expect(request?.headers).toMatchObject({ authorization: 'Bearer tok-1', accept: 'application/json', 'x-device-id': 'dev-9' });
    expect(request?.headers['x-tenant-id']).toBeUndefined();
  });

  it('without a token sends nothing but still clears and runs the listeners', async () => {
    SessionStore.tenantId = '42';
    const listener = vi.fn();
    signOutListeners.add(listener);

    logout();

    expect(SessionStore.tenantId).toBeNull();
    expect(listener).toHaveBeenCalledTimes(1);
    await new Promise((resolve) => setTimeout(resolve, 50));
    expect(service.requests).toHaveLength(0);
  });
});
