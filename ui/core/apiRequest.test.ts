// @vitest-environment node
import { afterAll, afterEach, beforeAll, beforeEach, describe, expect, it, vi } from 'vitest';
import { ApiClient } from './ApiClient';
import { ApiError } from './ApiError';
import { apiRequest } from './apiRequest';
import { DATA_CHANGED_EVENT, isDashboardDirty } from './dataChanged';
import { sessionExpiredListeners } from './sessionListeners';
import { SessionStore } from './SessionStore';
import { installNodeWindow } from './testing/nodeWindow';
import { closedPortBase, json, startServiceDouble, type ServiceDouble } from './testing/serviceDouble';

installNodeWindow();

let service: ServiceDouble;
let dataChanged: number;
const countDataChanged = () => dataChanged++;

beforeAll(async () => {
  service = await startServiceDouble();
});
afterAll(() => service.close());

beforeEach(() => {
  localStorage.clear();
  sessionStorage.clear();
  service.requests.length = 0;
  SessionStore.base = service.base;
  SessionStore.token = 'tok-1';
  SessionStore.tenantId = '42';
  SessionStore.user = { id: 7, name: 'Ana' };
  dataChanged = 0;
  window.addEventListener(DATA_CHANGED_EVENT, countDataChanged);
});
afterEach(() => {
  window.removeEventListener(DATA_CHANGED_EVENT, countDataChanged);
  sessionExpiredListeners.clear();
});

async function failure(promise: Promise<unknown>): Promise<ApiError> {
  const error = await promise.then(
    () => null,
    (e: unknown) => e,
  );
  expect(error).toBeInstanceOf(ApiError);
  return error as ApiError;
}

describe('apiRequest: what is sent', () => {
  it('builds the URL from the base and sends the session headers and the JSON body', async () => {
    SessionStore.base = `${service.base}/`;
    service.answer(() => json(200, { data: { id: 1 } }));
    await apiRequest('/apartments', {
      method: 'post',
      body: { number: '12A' },
      query: { page: 0, active: false, search: '', tenant: null, missing: undefined, q: 'a&b' },
    });

    const [request] = service.requests;
    expect(request?.method).toBe('POST');
    expect(request?.url.pathname).toBe('/api/v1/apartments');
    expect([...(request?.url.searchParams ?? [])]).toEqual([
      ['page', '0'],
      ['active', 'false'],
      ['q', 'a&b'],
    ]);
    expect(request?.headers).toMatchObject({
      accept: 'application/json',
      'content-type': 'application/json',
      authorization: 'Bearer tok-1',
      'x-tenant-id': '42',
    });
    expect(JSON.parse(request?.body.toString() ?? '')).toEqual({ number: '12A' });
  });

  it('sends neither token nor tenant for anonymous calls, and no content type without a body', async () => {
    service.answer(() => json(200, {}));
    await apiRequest('/auth/ping', { anonymous: true });
    const headers = service.requests[0]?.headers ?? {};
    expect(headers.authorization).toBeUndefined();
    expect(headers['x-tenant-id']).toBeUndefined();
    expect(headers['content-type']).toBeUndefined();
  });
});

describe('apiRequest: answers', () => {
  it.each([
    ['an object with data gives its data', { data: { id: 3 } }, { id: 3 }],
    ['a paginator answer is returned whole', { data: [1, 2], current_page: 2, total: 9 }, { data: [1, 2], current_page: 2, total: 9 }],
    ['an answer without data is returned whole', { ok: true }, { ok: true }],
    ['an array is returned as is', [1, 2], [1, 2]],
  ])('%s', async (_case, answer, expected) => {
    service.answer(() => json(200, answer));
    await expect(ApiClient.get('/x')).resolves.toEqual(expected);
  });

  it('returns the whole envelope when asked', async () => {
    service.answer(() => json(200, { data: { id: 3 }, meta: { a: 1 } }));
    await expect(apiRequest('/x', { envelope: true })).resolves.toEqual({ data: { id: 3 }, meta: { a: 1 } });
  });

  it('normalises both paged shapes', async () => {
    service.answer(() => json(200, { data: [{ id: 1 }], current_page: 2, last_page: 5 }));
    await expect(ApiClient.paged('/bills')).resolves.toEqual({
      data: [{ id: 1 }],
      meta: { current_page: 2, last_page: 5 },
    });

    service.answer(() => json(200, { data: [{ id: 2 }], meta: { total: 1 }, links: { next: null } }));
    await expect(ApiClient.paged('/bills')).resolves.toEqual({
      data: [{ id: 2 }],
      meta: { total: 1 },
      links: { next: null },
    });

    service.answer(() => json(200, [{ id: 3 }]));
    await expect(ApiClient.paged('/bills')).resolves.toEqual({ data: [{ id: 3 }] });

    service.answer(() => ({ status: 200 }));
    await expect(ApiClient.paged('/bills')).resolves.toEqual({ data: [] });
  });
});

describe('apiRequest: writes mark the data changed', () => {
  it('a 204 DELETE marks the dashboard dirty and broadcasts once', async () => {
    service.answer(() => ({ status: 204 }));
    await expect(ApiClient.delete('/receipts/5')).resolves.toBeUndefined();
    expect(isDashboardDirty()).toBe(true);
    expect(dataChanged).toBe(1);
  });

  it('a 2xx write marks, a GET never does', async () => {
    service.answer(() => json(200, { data: [] }));
    await ApiClient.get('/bills');
    expect(isDashboardDirty()).toBe(false);
    expect(dataChanged).toBe(0);

    await ApiClient.patch('/bills/1', { paid: true });
    expect(isDashboardDirty()).toBe(true);
    expect(dataChanged).toBe(1);
  });

  it('a POST that only computes a preview marks nothing, so screens do not reload after their own previews', async () => {
    service.answer(() => json(200, { data: { allocated_amount: 1 } }));
    await apiRequest('/distribution-lines/preview', { method: 'POST', body: {}, computesOnly: true });
    expect(isDashboardDirty()).toBe(false);
    expect(dataChanged).toBe(0);
  });

  it('an upload sends parts then fields as multipart, with the session, and does not mark', async () => {
    service.answer(() => json(201, { data: { id: 9 } }));
    const file = new File(['index;valoare\n12;3,5'], 'citiri.csv', { type: 'text/csv' });
    const result = await ApiClient.upload('/meters/import', { file, note: 'martie' }, { year: 2024, dry_run: false, skip: null });

    expect(result).toEqual({ id: 9 });
    expect(isDashboardDirty()).toBe(false);
    expect(dataChanged).toBe(0);
    const [request] = service.requests;
    expect(request?.headers['content-type']).toMatch(/^multipart\/form-data; boundary=/);
    expect(request?.headers).toMatchObject({ authorization: 'Bearer tok-1', 'x-tenant-id': '42' });
    const multipart = new Response(new Uint8Array(request?.body ?? []), {
      headers: { 'content-type': request?.headers['content-type'] ?? '' },
    });
    const form = await multipart.formData();
    expect([...form.keys()]).toEqual(['file', 'note', 'year', 'dry_run']);
    expect((form.get('file') as File).name).toBe('citiri.csv');
    expect(await (form.get('file') as File).text()).toBe('index;valoare\n12;3,5');
    expect([form.get('year'), form.get('dry_run')]).toEqual(['2024', 'false']);
  });

  it('an upload that gets 401 ends the session like any call', async () => {
    service.answer(() => json(401, {}));
    await expect(ApiClient.upload('/files', { file: new Blob(['x']) })).rejects.toMatchObject({ status: 401 });
    expect(SessionStore.token).toBeNull();
  });
});

describe('apiRequest: failures', () => {
  it('401 on an authenticated call clears the session, runs the listeners and keeps the base', async () => {
    const expired = vi.fn();
    sessionExpiredListeners.add(() => {
      throw new Error('a broken listener');
    });
    sessionExpiredListeners.add(expired);
    service.answer(() => json(401, { message: 'Unauthenticated.' }));

    const error = await failure(ApiClient.get('/me'));
    expect(error).toMatchObject({ status: 401, message: 'Sesiunea a expirat. Conectează-te din nou.' });
    expect(expired).toHaveBeenCalledTimes(1);
    expect([SessionStore.token, SessionStore.tenantId, SessionStore.user]).toEqual([null, null, null]);
    expect(SessionStore.base).toBe(service.base);
  });

  it('401 on an anonymous call raises the service message and keeps the session', async () => {
    const expired = vi.fn();
    sessionExpiredListeners.add(expired);
    service.answer(() => json(401, { message: 'Email sau parolă greșită.' }));

    const error = await failure(apiRequest('/auth/login', { method: 'POST', body: {}, anonymous: true }));
    expect(error).toMatchObject({ status: 401, message: 'Email sau parolă greșită.' });
    expect(expired).not.toHaveBeenCalled();
    expect(SessionStore.token).toBe('tok-1');
  });

  it.each([
    ['the body message', json(422, { message: 'Date invalide.', errors: { name: ['x'] } }), 'Date invalide.', { message: 'Date invalide.', errors: { name: ['x'] } }],
    ['a plain-text body', { status: 500, body: 'Internal Server Error', contentType: 'text/plain' }, 'Eroare 500', 'Internal Server Error'],
    ['an empty body', { status: 503 }, 'Eroare 503', null],
    ['an empty message', json(400, { message: '' }), 'Eroare 400', { message: '' }],
  ])('non-2xx with %s', async (_case, answer, message, body) => {
    service.answer(() => answer);
    const error = await failure(ApiClient.post('/x', {}));
    expect(error).toMatchObject({ status: answer.status, message });
    expect(error.body).toEqual(body);
    expect(isDashboardDirty()).toBe(false);
  });

  it('no answer gives status 0 with the server origin, or the offline text', async () => {
    SessionStore.base = await closedPortBase();
    const origin = new URL(SessionStore.base).origin;
    const error = await failure(ApiClient.get('/me'));
    expect(error).toMatchObject({ status: 0, message: `Serverul nu răspunde (${origin}). Încearcă din nou.` });

    vi.stubGlobal('navigator', { onLine: false });
    try {
      await expect(ApiClient.get('/me')).rejects.toMatchObject({ status: 0, message: 'Nu ai conexiune la internet.' });
    } finally {
      vi.stubGlobal('navigator', { onLine: true });
    }
  });

  it('an aborted request surfaces as the network error', async () => {
    service.answer(() => json(200, {}));
    const controller = new AbortController();
    controller.abort();
    await expect(ApiClient.get('/x', undefined, controller.signal)).rejects.toMatchObject({ status: 0 });
  });
});
