import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import { PERIOD_CHANGED_EVENT, WorkPeriod, defaultPeriod, type Period } from './WorkPeriod';

const STORAGE_KEY = 'treplinor.workPeriod';
let events: Period[];
const record = (event: Event) => events.push((event as CustomEvent<Period>).detail);

function startAt(period: Period | null): void {
  localStorage.clear();
  if (period) localStorage.setItem(STORAGE_KEY, JSON.stringify(period));
  WorkPeriod.load();
  events = [];
}

beforeEach(() => {
  window.history.replaceState(null, '', '/');
  window.addEventListener(PERIOD_CHANGED_EVENT, record);
  startAt({ year: 2025, month: 1 });
});
afterEach(() => {
  window.removeEventListener(PERIOD_CHANGED_EVENT, record);
  vi.useRealTimers();
});

describe('WorkPeriod at load', () => {
  it.each([
    ['valid', JSON.stringify({ year: 2023, month: 7 }), { year: 2023, month: 7 }],
    ['year before 2020', JSON.stringify({ year: 2019, month: 7 }), { year: 2024, month: 2 }],
    ['month 13', JSON.stringify({ year: 2023, month: 13 }), { year: 2024, month: 2 }],
    ['text fields', JSON.stringify({ year: '2023', month: '7' }), { year: 2024, month: 2 }],
    ['not JSON', '{year', { year: 2024, month: 2 }],
    ['absent', null, { year: 2024, month: 2 }],
  ])('a %s stored value gives %j (today 15 March 2024)', (_case, stored, expected) => {
    vi.useFakeTimers({ now: new Date(2024, 2, 15) });
    localStorage.clear();
    if (stored !== null) localStorage.setItem(STORAGE_KEY, stored);
    WorkPeriod.load();
    expect(WorkPeriod.current).toEqual(expected);
  });

  it('defaults to the month before today, across the new year', () => {
    expect(defaultPeriod(new Date(2025, 0, 3))).toEqual({ year: 2024, month: 12 });
    expect(defaultPeriod(new Date(2025, 11, 31))).toEqual({ year: 2025, month: 11 });
  });
});

describe('WorkPeriod.set and shift', () => {
  it('stores, broadcasts and tells subscribers', () => {
    const subscriber = vi.fn();
    const unsubscribe = WorkPeriod.subscribe(subscriber);
    WorkPeriod.set({ year: 2024, month: 6 });
    unsubscribe();

    expect(WorkPeriod.current).toEqual({ year: 2024, month: 6 });
    expect(JSON.parse(localStorage.getItem(STORAGE_KEY) ?? '')).toEqual({ year: 2024, month: 6 });
    expect(events).toEqual([{ year: 2024, month: 6 }]);
    expect(subscriber).toHaveBeenCalledWith({ year: 2024, month: 6 });
  });

  it.each([
    ['an invalid year', { year: 2019, month: 12 }],
    ['an invalid month', { year: 2024, month: 0 }],
    ['a fractional month', { year: 2024, month: 1.5 }],
    ['the current period', { year: 2025, month: 1 }],
  ])('ignores %s', (_case, period) => {
    WorkPeriod.set(period);
    expect(WorkPeriod.current).toEqual({ year: 2025, month: 1 });
    expect(events).toEqual([]);
  });

  it.each([
    [-1, { year: 2024, month: 12 }],
    [-13, { year: 2023, month: 12 }],
    [11, { year: 2025, month: 12 }],
    [12, { year: 2026, month: 1 }],
  ])('shift(%d) from January 2025 gives %j', (n, expected) => {
    WorkPeriod.shift(n);
    expect(WorkPeriod.current).toEqual(expected);
  });

  it('does not shift out of the valid range', () => {
    startAt({ year: 2020, month: 1 });
    WorkPeriod.shift(-1);
    expect(WorkPeriod.current).toEqual({ year: 2020, month: 1 });
  });

  it('rewrites year and month of an address that shows them, keeping path, other parameters and hash', () => {
    window.history.replaceState({ key: 'k1' }, '', '/admin/bills?year=2025&month=1&status=open#top');
    WorkPeriod.set({ year: 2024, month: 11 });
    expect(window.location.pathname + window.location.search + window.location.hash).toBe(
      '/admin/bills?year=2024&month=11&status=open#top',
    );
    expect(window.history.state).toEqual({ key: 'k1' });
  });

  it('leaves an address without a period alone', () => {
    window.history.replaceState(null, '', '/admin/bills?status=open');
    WorkPeriod.set({ year: 2024, month: 11 });
    expect(window.location.search).toBe('?status=open');
  });
});

describe('WorkPeriod and query strings', () => {
  it.each([
    ['?year=2024&month=3', { year: 2024, month: 3 }],
    ['year=2024&month=3&x=1', { year: 2024, month: 3 }],
    ['?year=2024', { year: 2025, month: 1 }],
    ['?year=2024&month=13', { year: 2025, month: 1 }],
    ['?year=abc&month=3', { year: 2025, month: 1 }],
    ['', { year: 2025, month: 1 }],
  ])('fromUrl(%j) gives %j', (search, expected) => {
    expect(WorkPeriod.fromUrl(search)).toEqual(expected);
    expect(WorkPeriod.current).toEqual(expected);
  });

  it('writes the period, or only the year', () => {
    expect(WorkPeriod.toQuery()).toBe('?year=2025&month=1');
    expect(WorkPeriod.toQuery({ year: 2024, month: 3 })).toBe('?year=2024&month=3');
    expect(WorkPeriod.toQuery(undefined, true)).toBe('?year=2025');
  });
});
