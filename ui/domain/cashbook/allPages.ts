import { readPage } from '../../core/readList';
import type { Query } from '../../core/apiRequest';

export const ALL_PAGES_SIZE = 500;
export const ALL_PAGES_LIMIT = 10;

export interface AllPages<T> {
  rows: T[];
  total: number;
  /** The list has more pages than are read; only the first ones are shown. */
  truncated: boolean;
}

/**
 * A month's whole list in at most ten requests: page 1 tells how many pages there are, the rest follow in
 * order. A month beyond that is shown cut, and says so, rather than loading without end.
 */
export async function readAllPages<T>(path: string, query: Query, signal?: AbortSignal): Promise<AllPages<T>> {
  const first = await readPage<T>(path, 1, query, signal, ALL_PAGES_SIZE);
  const rows = [...first.data];
  const lastPage = Number(first.meta?.last_page) || 1;
  for (let page = 2; page <= Math.min(lastPage, ALL_PAGES_LIMIT); page++) {
    const answer = await readPage<T>(path, page, query, signal, ALL_PAGES_SIZE);
    rows.push(...answer.data);
  }
  const total = Number(first.meta?.total);
  return { rows, total: Number.isFinite(total) && first.meta?.total != null ? total : rows.length, truncated: lastPage > ALL_PAGES_LIMIT };
}
