import { act, renderHook, waitFor } from '@testing-library/react';
import { beforeEach, describe, expect, it, vi } from 'vitest';
import { ApiError } from '../../../core/ApiError';
import type { BillPage, BillQuery, BillSource } from '../../../domain/bills/billCalls';
import { toBill } from '../../../domain/bills/billRead';

interface Call {
  source: BillSource;
  page: number;
  signal: AbortSignal | undefined;
  resolve: (page: BillPage) => void;
  reject: (error: unknown) => void;
}
const calls: Call[] = [];

vi.mock('../../../domain/bills/billCalls', () => ({
  loadBillPage: (source: BillSource, _query: BillQuery, page: number, signal?: AbortSignal) =>
    new Promise<BillPage>((resolve, reject) => calls.push({ source, page, signal, resolve, reject })),
}));

const { useBillList } = await import('./useBillList');

const ALL: BillQuery = { year: null, month: null, apartmentId: null, status: '' };
const page = (ids: number[], more: boolean): BillPage => ({ bills: ids.map((id) => toBill({ id })), more, total: 3 });

beforeEach(() => {
  calls.length = 0;
});

describe('useBillList', () => {
  it('falls back to the own bills after a 403 and stays there', async () => {
    const { result } = renderHook(({ query }) => useBillList(query, true), { initialProps: { query: ALL } });
    expect(calls[0]?.source).toBe('/bills/all');
    act(() => calls[0]?.reject(new ApiError('Nu ai acces.', 403)));
    await waitFor(() => expect(calls).toHaveLength(2));
    expect(calls[1]?.source).toBe('/bills');
    act(() => calls[1]?.resolve(page([1, 2], true)));
    await waitFor(() => expect(result.current.bills).toHaveLength(2));
    expect(result.current.ownOnly).toBe(true);

    act(() => result.current.loadMore());
    expect(calls[2]).toMatchObject({ source: '/bills', page: 2 });
    act(() => calls[2]?.resolve(page([3], false)));
    await waitFor(() => expect(result.current.bills?.map((bill) => bill.id)).toEqual([1, 2, 3]));
    expect(result.current.more).toBe(false);
  });

  it('asks the own bills directly without the permission', () => {
    renderHook(() => useBillList(ALL, false));
    expect(calls.map((call) => call.source)).toEqual(['/bills']);
  });

  it('aborts the older request when the filters change, and ignores its late answer', async () => {
    const { result, rerender } = renderHook(({ query }) => useBillList(query, true), { initialProps: { query: ALL } });
    rerender({ query: { ...ALL, year: 2026 } });
    await waitFor(() => expect(calls).toHaveLength(2));
    expect(calls[0]?.signal?.aborted).toBe(true);
    act(() => calls[1]?.resolve(page([5], false)));
    act(() => calls[0]?.resolve(page([1, 2], false)));
    await waitFor(() => expect(result.current.bills?.map((bill) => bill.id)).toEqual([5]));
  });

  it('replaces the list by a first-page failure, but keeps it when a later page fails', async () => {
    const { result } = renderHook(() => useBillList(ALL, true));
    act(() => calls[0]?.resolve(page([1], true)));
    await waitFor(() => expect(result.current.bills).toHaveLength(1));
    act(() => result.current.loadMore());
    act(() => calls[1]?.reject(new Error('boom')));
    await waitFor(() => expect(result.current.moreError).toBe('A apărut o eroare neașteptată.'));
    expect(result.current.bills).toHaveLength(1);

    act(() => result.current.reload());
    await waitFor(() => expect(calls).toHaveLength(3));
    act(() => calls[2]?.reject(new ApiError('Eroare 500', 500)));
    await waitFor(() => expect(result.current.error).toBe('Eroare 500'));
    expect(result.current.bills).toBeNull();
  });

  it('refreshes page 1 quietly, but never throws away later pages', async () => {
    const { result } = renderHook(() => useBillList(ALL, true));
    act(() => calls[0]?.resolve(page([1], true)));
    await waitFor(() => expect(result.current.bills).toHaveLength(1));
    act(() => result.current.refresh());
    expect(calls[1]?.page).toBe(1);
    expect(result.current.bills).toHaveLength(1);
    act(() => calls[1]?.resolve(page([1], true)));
    await waitFor(() => expect(result.current.loading).toBe(false));

    act(() => result.current.loadMore());
    act(() => calls[2]?.resolve(page([2], false)));
    await waitFor(() => expect(result.current.bills).toHaveLength(2));
    act(() => result.current.refresh());
    expect(calls).toHaveLength(3);
  });
});
