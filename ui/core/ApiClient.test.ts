import { afterAll, beforeAll, beforeEach, describe, expect, it, vi } from 'vitest';
import { ApiClient } from './ApiClient';
import { SessionStore } from './SessionStore';
import { closedPortBase, json, startServiceDouble, type ServiceDouble } from './testing/serviceDouble';

let service: ServiceDouble;
const pdf = Buffer.from('%PDF-1.7 test');

beforeAll(async () => {
  service = await startServiceDouble();
});
afterAll(() => service.close());

beforeEach(() => {
  localStorage.clear();
  service.requests.length = 0;
  SessionStore.base = service.base;
  SessionStore.token = 'tok-1';
  SessionStore.tenantId = '42';
});

describe('ApiClient.bytes', () => {
  it('fetches the file with the binary Accept header, the session and the query', async () => {
    service.answer(() => ({ status: 200, body: pdf, contentType: 'application/pdf' }));
    const bytes = await ApiClient.bytes('/bills/3/pdf', { copy: 0, lang: '' }, undefined, 'post');

    expect(Buffer.from(bytes).equals(pdf)).toBe(true);
    const [request] = service.requests;
    expect(request?.method).toBe('POST');
    expect(request?.url.search).toBe('?copy=0');
    expect(request?.headers).toMatchObject({
      accept: 'application/pdf, application/octet-stream',
      authorization: 'Bearer tok-1',
      'x-tenant-id': '42',
    });
  });

  it.each([
    ['an empty file', { status: 200 }, { status: 0, message: 'Fișierul trimis de server e gol.' }],
    ['a JSON error', json(404, { message: 'Factura nu există.' }), { status: 404, message: 'Factura nu există.' }],
    ['a text error', { status: 502, body: 'Bad Gateway' }, { status: 502, message: 'Eroare 502', body: 'Bad Gateway' }],
    ['401', json(401, {}), { status: 401, message: 'Sesiunea a expirat. Conectează-te din nou.' }],
  ])('fails on %s', async (_case, answer, expected) => {
    service.answer(() => answer);
    await expect(ApiClient.bytes('/file')).rejects.toMatchObject(expected);
  });

  it('rethrows the abort itself when the caller aborted, the network error otherwise', async () => {
    const controller = new AbortController();
    controller.abort();
    await expect(ApiClient.bytes('/file', undefined, controller.signal)).rejects.toMatchObject({ name: 'AbortError' });

    SessionStore.base = await closedPortBase();
    await expect(ApiClient.bytes('/file')).rejects.toMatchObject({ name: 'ApiError', status: 0 });
  });
});

describe('ApiClient.download', () => {
  it('offers the bytes as a download under the given name and releases the address later', async () => {
    vi.useFakeTimers({ toFake: ['setTimeout'] });
    const createObjectURL = vi.fn(() => 'blob:file-1');
    const revokeObjectURL = vi.fn();
    // jsdom has no object URLs.
    Object.assign(URL, { createObjectURL, revokeObjectURL });
    const clicked: HTMLAnchorElement[] = [];
    const click = vi.spyOn(HTMLAnchorElement.prototype, 'click').mockImplementation(function (this: HTMLAnchorElement) {
      clicked.push(this);
    });
    try {
      service.answer(() => ({ status: 200, body: pdf }));
      await ApiClient.download('/reports/export?year=2024', 'Raport 2024.pdf');

      expect(service.requests[0]?.url.search).toBe('?year=2024');
      expect(clicked.map((link) => [link.download, link.href])).toEqual([['Raport 2024.pdf', 'blob:file-1']]);
      expect(document.querySelector('a[download]')).toBeNull();
      vi.advanceTimersByTime(29_999);
      expect(revokeObjectURL).not.toHaveBeenCalled();
      vi.advanceTimersByTime(1);
      expect(revokeObjectURL).toHaveBeenCalledWith('blob:file-1');
    } finally {
      click.mockRestore();
      Reflect.deleteProperty(URL, 'createObjectURL');
      Reflect.deleteProperty(URL, 'revokeObjectURL');
      vi.useRealTimers();
    }
  });

  it('refuses an empty file', async () => {
    service.answer(() => ({ status: 200 }));
    await expect(ApiClient.download('/x', 'x.pdf')).rejects.toMatchObject({ message: 'Fișierul trimis de server e gol.' });
  });
});
