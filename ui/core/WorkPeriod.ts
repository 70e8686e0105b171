import { localValues, readJson } from './storage';

export interface Period {
  year: number;
  month: number;
}

const STORAGE_KEY = 'treplinor.workPeriod';
export const PERIOD_CHANGED_EVENT = 'treplinor:period-changed';

export function isValidPeriod(value: unknown): value is Period {
  if (value === null || typeof value !== 'object') return false;
  const { year, month } = value as Record<string, unknown>;
  return (
    Number.isInteger(year) &&
    Number.isInteger(month) &&
    (year as number) >= 2020 &&
    (year as number) <= 2099 &&
    (month as number) >= 1 &&
    (month as number) <= 12
  );
}

/** The month before today's: bills are drawn up for the month that just ended. */
export function defaultPeriod(today: Date = new Date()): Period {
  const month = today.getMonth(); // 0-based, so this is already last month's 1-based number
  return month === 0 ? { year: today.getFullYear() - 1, month: 12 } : { year: today.getFullYear(), month };
}

type Listener = (period: Period) => void;

/** The month the administrator works on, shared by billing, readings, receipts and accounting screens. */
class WorkPeriodStore {
  private value: Readonly<Period> = defaultPeriod();
  private readonly listeners = new Set<Listener>();

  constructor() {
    this.load();
  }

  /** Reads the stored month; an invalid or missing one gives the default. */
  load(): void {
    const stored = readJson(localValues, STORAGE_KEY);
    this.value = Object.freeze(isValidPeriod(stored) ? { year: stored.year, month: stored.month } : defaultPeriod());
  }

  /** The same frozen object until the period changes, so it can serve as a render snapshot. */
  get current(): Period {
    return this.value;
  }

  set(period: Period): void {
    if (!isValidPeriod(period)) return;
    if (period.year === this.value.year && period.month === this.value.month) return;
    this.value = Object.freeze({ year: period.year, month: period.month });
    localValues.set(STORAGE_KEY, JSON.stringify(this.value));
    this.syncUrl();
    const detail = this.current;
    for (const listener of [...this.listeners]) listener(detail);
    window.dispatchEvent(new CustomEvent<Period>(PERIOD_CHANGED_EVENT, { detail }));
  }

  shift(months: number): void {
    const index = this.value.year * 12 + (this.value.month - 1) + months;
    this.set({ year: Math.floor(index / 12), month: (((index % 12) + 12) % 12) + 1 });
  }

  /** Takes "year" and "month" from a query string (a shared link); returns the period now current. */
  fromUrl(search: string): Period {
    const params = new URLSearchParams(search);
    const candidate = { year: Number(params.get('year')), month: Number(params.get('month')) };
    if (params.has('year') && params.has('month') && isValidPeriod(candidate)) this.set(candidate);
    return this.current;
  }

  /** "?year=2024&month=3", or "?year=2024" for yearly screens. */
  toQuery(period: Period = this.value, yearOnly = false): string {
    return yearOnly ? `?year=${period.year}` : `?year=${period.year}&month=${period.month}`;
  }

  subscribe(listener: Listener): () => void {
    this.listeners.add(listener);
    return () => this.listeners.delete(listener);
  }

  /** A page that shows a period in its address keeps showing the current one (path and hash unchanged). */
  private syncUrl(): void {
    const url = new URL(window.location.href);
    if (!url.searchParams.has('year') && !url.searchParams.has('month')) return;
    url.searchParams.set('year', String(this.value.year));
    url.searchParams.set('month', String(this.value.month));
    window.history.replaceState(window.history.state, '', url.pathname + url.search + url.hash);
  }
}

export type { WorkPeriodStore };
export const WorkPeriod = new WorkPeriodStore();
