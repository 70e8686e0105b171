import { afterAll, beforeAll, beforeEach, describe, expect, it } from 'vitest';
import { SessionStore } from '../../core/SessionStore';
import { json, startServiceDouble, type ServiceDouble } from '../../core/testing/serviceDouble';
import { readAllPages } from './allPages';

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

describe('the all-pages loader', () => {
  it.each([
    { lastPage: 1, total: 3, calls: 1, truncated: false },
    { lastPage: 10, total: 4_990, calls: 10, truncated: false },
    { lastPage: 12, total: 5_900, calls: 10, truncated: true },
  ])('reads at most ten pages of 500: last page $lastPage', async ({ lastPage, total, calls, truncated }) => {
    service.answer((request) => {
      const page = Number(request.url.searchParams.get('page'));
      return json(200, { data: [{ id: page }], current_page: page, last_page: lastPage, total });
    });
    const answer = await readAllPages<{ id: number }>('/cash-register', { from: '2026-03-01', to: '2026-03-31' });
    expect(service.requests).toHaveLength(calls);
    expect(service.requests[0]?.url.search).toBe('?from=2026-03-01&to=2026-03-31&per_page=500&page=1');
    expect(answer.rows.map((row) => row.id)).toEqual(Array.from({ length: calls }, (_, i) => i + 1));
    expect(answer).toMatchObject({ total, truncated });
  });
});
