import { ApiClient, type PagedResult } from './ApiClient';
import type { Query } from './apiRequest';

export const LIST_PAGE_SIZE = 200;
// A runaway list (a service that ignores the page) stops here instead of looping for ever.
const MAX_PAGES = 50;

export interface ReadAllOptions<T> {
  signal?: AbortSignal;
  pageSize?: number;
  /** Sees the rows gathered so far after each page, and whether more may follow. */
  onPage?: (rows: T[], more: boolean) => void;
}

/** One page of a service collection (pages count from 1). */
export function readPage<T>(path: string, page: number, query: Query = {}, signal?: AbortSignal, pageSize = LIST_PAGE_SIZE): Promise<PagedResult<T>> {
  return ApiClient.paged<T>(path, { ...query, per_page: pageSize, page }, signal);
}

function hasMore(answer: PagedResult<unknown>, page: number, pageSize: number): boolean {
  const last = Number(answer.meta?.last_page);
  if (Number.isFinite(last) && last > 0) return page < last;
  return answer.data.length >= pageSize;
}

/** Every row of a service collection, page after page, in the service's order. */
export async function readAll<T>(path: string, query: Query = {}, options: ReadAllOptions<T> = {}): Promise<T[]> {
  const pageSize = options.pageSize ?? LIST_PAGE_SIZE;
  const rows: T[] = [];
  for (let page = 1; page <= MAX_PAGES; page++) {
    const answer = await readPage<T>(path, page, query, options.signal, pageSize);
    rows.push(...answer.data);
    const more = page < MAX_PAGES && answer.data.length > 0 && hasMore(answer, page, pageSize);
    options.onPage?.([...rows], more);
    if (!more) break;
  }
  return rows;
}
