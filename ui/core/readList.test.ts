import { afterAll, beforeAll, beforeEach, describe, expect, it } from 'vitest';
import { readAll } from './readList';
import { SessionStore } from './SessionStore';
import { json, startServiceDouble, type ServiceDouble } from './testing/serviceDouble';

let service: ServiceDouble;
beforeAll(async () => {
  service = await startServiceDouble();
});
afterAll(() => service.close());
beforeEach(() => {
  localStorage.clear();
  service.requests.length = 0;
  SessionStore.base = service.base;
});

const numbers = (from: number, count: number) => Array.from({ length: count }, (_, i) => ({ id: from + i }));

describe('readAll', () => {
  it.each([
    ['the paginator shape, until the last page', (page: number) => ({ data: numbers((page - 1) * 2, page < 3 ? 2 : 1), current_page: page, last_page: 3 }), 5, 3],
    ['the {data, meta} shape, until the last page', (page: number) => ({ data: numbers((page - 1) * 2, 2), meta: { last_page: 2 } }), 4, 2],
    ['no page count, until a short page', (page: number) => ({ data: numbers((page - 1) * 2, page < 2 ? 2 : 1) }), 3, 2],
    ['no page count, until an empty page', (page: number) => ({ data: page < 2 ? numbers(0, 2) : [] }), 2, 2],
  ])('reads %s', async (_shape, answer, rows, calls) => {
    service.answer((request) => json(200, answer(Number(request.url.searchParams.get('page')))));
    const pages: [number, boolean][] = [];
    const all = await readAll<{ id: number }>('/things', { active: 1 }, { pageSize: 2, onPage: (so, more) => pages.push([so.length, more]) });
    expect(all.map((row) => row.id)).toEqual(numbers(0, rows).map((row) => row.id));
    expect(service.requests).toHaveLength(calls);
    expect(service.requests[0]?.url.search).toBe('?active=1&per_page=2&page=1');
    expect(pages.at(-1)).toEqual([rows, false]);
    expect(pages.slice(0, -1).every(([, more]) => more)).toBe(true);
  });

  it('stops after a bounded number of pages when the service ignores the page', async () => {
    service.answer(() => json(200, { data: numbers(0, 2) }));
    await readAll('/things', {}, { pageSize: 2 });
    expect(service.requests.length).toBeLessThanOrEqual(50);
  });

  it('a failed page fails the read', async () => {
    service.answer((request) => (request.url.searchParams.get('page') === '2' ? json(500, { message: 'Căzut' }) : json(200, { data: numbers(0, 2) })));
    await expect(readAll('/things', {}, { pageSize: 2 })).rejects.toMatchObject({ status: 500, message: 'Căzut' });
  });
});
