import { act, renderHook } from '@testing-library/react';
import { afterEach, describe, expect, it, vi } from 'vitest';
import type { MonthExpense } from '../../../domain/distribution/distributionTypes';
import type { Spread } from '../../../domain/distribution/spread';
import { PREVIEW_BATCH_MS, useMonthPreviews } from './useMonthPreviews';

const calls = vi.hoisted(() => ({ pending: [] as { id: number; resolve: (spread: Spread) => void }[] }));

vi.mock('../../../domain/distribution/distributionCalls', () => ({
  previewSpread: (requests: { provider_invoice_id?: number }[]) =>
    new Promise<Spread>((resolve) => calls.pending.push({ id: requests[0]?.provider_invoice_id ?? 0, resolve })),
}));

const SPREAD: Spread = { estimate: false, allocated: 100, shares: [], apartmentCount: 0, min: 0, max: 0 };

const expense = (id: number): MonthExpense => ({
  id,
  invoice_number: `F ${id}`,
  provider_name: 'Furnizor',
  issue_date: '2026-03-02',
  due_date: null,
  category_id: 1,
  category_name: 'Salubritate',
  category_method: 'per_person',
  is_multi_month: false,
  monthly_amount: 100,
  amount_total: 100,
  distributed: 0,
  remaining: 0,
  mode: 'category',
  lines: [],
});

/** Answers the oldest preview still waiting and lets its worker take the next invoice. */
async function answerOne() {
  const call = calls.pending.shift();
  await act(async () => call?.resolve(SPREAD));
}

/** Lets the gathered changes reach the screen. */
const drawn = () => act(() => new Promise((resolve) => setTimeout(resolve, PREVIEW_BATCH_MS * 2)));

afterEach(() => {
  calls.pending.length = 0;
});

describe('the month previews', () => {
  it('keep at most four calls in flight and compute every invoice of a month of ten', async () => {
    const { result } = renderHook(() => useMonthPreviews());
    act(() => result.current.startMonth(Array.from({ length: 10 }, (_, i) => expense(i + 1)), { year: 2026, month: 3 }));
    expect(calls.pending.map((call) => call.id)).toEqual([1, 2, 3, 4]);
    for (let i = 0; i < 10; i++) await answerOne();
    await drawn();
    expect([...result.current.previews.values()].every((state) => state.status === 'ready')).toBe(true);
    expect(result.current.previews.size).toBe(10);
  });

  it('stop taking invoices once the screen is gone, so a left or rebuilt screen asks the service nothing more', async () => {
    const { result, unmount } = renderHook(() => useMonthPreviews());
    act(() => result.current.startMonth(Array.from({ length: 10 }, (_, i) => expense(i + 1)), { year: 2026, month: 3 }));
    await answerOne();
    expect(calls.pending.map((call) => call.id)).toEqual([2, 3, 4, 5]);
    unmount();
    for (let i = 0; i < 4; i++) await answerOne();
    expect(calls.pending).toEqual([]);
  });

  it('draw the answers of one frame together, and drop what a new month load replaced', async () => {
    let renders = 0;
    const { result } = renderHook(() => {
      renders += 1;
      return useMonthPreviews();
    });
    act(() => result.current.startMonth(Array.from({ length: 4 }, (_, i) => expense(i + 1)), { year: 2026, month: 3 }));
    await drawn();
    expect([...result.current.previews.values()].map((state) => state.status)).toEqual(['loading', 'loading', 'loading', 'loading']);
    const before = renders;
    for (let i = 0; i < 4; i++) await answerOne();
    await drawn();
    expect(renders - before).toBe(1);
    expect([...result.current.previews.values()].every((state) => state.status === 'ready')).toBe(true);

    act(() => result.current.startMonth([expense(9)], { year: 2026, month: 4 }));
    await drawn();
    expect([...result.current.previews.keys()]).toEqual([9]);
  });
});
