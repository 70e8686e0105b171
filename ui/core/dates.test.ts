import { afterEach, describe, expect, it, vi } from 'vitest';
import {
  daysFromToday,
  formatDate,
  formatDateLong,
  monthName,
  monthShort,
  periodIndex,
  periodLabel,
  periodShort,
} from './dates';

describe('formatDate and formatDateLong', () => {
  it.each([
    ['2024-03-05', '05.03.2024', '5 martie 2024'],
    ['2024-03-05T10:00:00Z', '05.03.2024', '5 martie 2024'],
    ['2024-12-31 23:59:59', '31.12.2024', '31 decembrie 2024'],
    ['2024-13-05', '05.13.2024', '05.13.2024'],
    ['ieri', 'ieri', 'ieri'],
    ['', '—', '—'],
    [null, '—', '—'],
    [undefined, '—', '—'],
  ])('%j gives %j and %j', (iso, short, long) => {
    expect(formatDate(iso)).toBe(short);
    expect(formatDateLong(iso)).toBe(long);
  });
});

describe('daysFromToday', () => {
  afterEach(() => {
    vi.useRealTimers();
  });

  it.each([
    ['2024-03-10', 0],
    ['2024-03-11T08:00:00Z', 1],
    ['2024-03-01', -9],
    ['2024-04-10', 31],
    // 31 March is the switch to summer time in Romania: still whole days.
    ['2024-04-01', 22],
    ['', null],
    ['2024-03', null],
    ['azi-nu-e', null],
  ])('%j from 10 March 2024 late in the evening gives %j', (iso, expected) => {
    vi.useFakeTimers({ now: new Date(2024, 2, 10, 23, 30) });
    expect(daysFromToday(iso)).toBe(expected);
  });
});

describe('month and period names', () => {
  it.each([
    [1, 'Ianuarie', 'ian.'],
    [5, 'Mai', 'mai'],
    [9, 'Septembrie', 'sept.'],
    [12, 'Decembrie', 'dec.'],
    [0, '0', '0'],
    [13, '13', '13'],
    [2.5, '2.5', '2.5'],
  ])('month %d is %s / %s', (month, name, short) => {
    expect(monthName(month)).toBe(name);
    expect(monthShort(month)).toBe(short);
  });

  it('labels and orders periods', () => {
    expect(periodLabel(2024, 3)).toBe('Martie 2024');
    expect(periodShort(2024, 3)).toBe('mar. 2024');
    expect(periodIndex(2024, 12) + 1).toBe(periodIndex(2025, 1));
  });
});
