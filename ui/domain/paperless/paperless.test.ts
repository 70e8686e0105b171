import { describe, expect, it } from 'vitest';
import type { SafeStorage } from '../../core/storage';
import { currentPaperlessRow, dismissPromo, paperlessCardMode, promoDismissed, PROMO_QUIET_MS, PROMO_STORAGE_KEY, toPaperlessRows } from './paperless';

function memoryStore(initial: Record<string, string> = {}): SafeStorage {
  const values = new Map(Object.entries(initial));
  return { get: (key) => values.get(key) ?? null, set: (key, value) => void values.set(key, value), remove: (key) => void values.delete(key) };
}

const NOW = Date.UTC(2026, 2, 1);

describe('the promotion memory', () => {
  it.each([
    ['just dismissed', 0, true],
    ['one hour short of 45 days', PROMO_QUIET_MS - 3_600_000, true],
    ['exactly 45 days', PROMO_QUIET_MS, false],
    ['long ago', PROMO_QUIET_MS * 3, false],
    ['a clock set back since', -3_600_000, true],
  ])('%s: hidden %s', (_, elapsed, hidden) => {
    const store = memoryStore();
    dismissPromo('7', NOW - elapsed, store);
    expect(promoDismissed('7', NOW, store)).toBe(hidden);
  });

  it('keeps one time per association, "_" without one, and reads garbage as never dismissed', () => {
    const store = memoryStore({ [PROMO_STORAGE_KEY]: JSON.stringify({ 3: NOW, 4: 'yesterday' }) });
    dismissPromo(null, NOW, store);
    expect(JSON.parse(store.get(PROMO_STORAGE_KEY) ?? '')).toEqual({ 3: NOW, _: NOW });
    expect(promoDismissed('3', NOW, store)).toBe(true);
    expect(promoDismissed('4', NOW, store)).toBe(false);
    expect(promoDismissed('_', NOW, store)).toBe(true);
    expect(promoDismissed('5', NOW, memoryStore({ [PROMO_STORAGE_KEY]: '{broken' }))).toBe(false);
  });
});

describe('the card', () => {
  const rows = toPaperlessRows([
    { apartment_id: 11, number: '12', paperless_slips: true },
    { apartment_id: 12, number: 3, paperless_slips: false },
  ]);

  it('follows the selected apartment, else the only one', () => {
    expect(currentPaperlessRow(rows, '12')?.number).toBe('3');
    expect(currentPaperlessRow(rows, null)).toBeNull();
    expect(currentPaperlessRow(rows.slice(0, 1), '99')?.number).toBe('12');
    expect(toPaperlessRows({ data: [] })).toEqual([]);
  });

  it.each([
    ['the current apartment is online only', '11', false, 'online'],
    ['another is still on paper', '12', false, 'promo'],
    ['the promotion was dismissed', '12', true, 'none'],
    ['no current row, one on paper', null, false, 'promo'],
  ])('%s: %s', (_, selected, dismissed, mode) => {
    expect(paperlessCardMode(rows, currentPaperlessRow(rows, selected), dismissed)).toBe(mode);
  });

  it('has nothing to offer when every apartment is online only', () => {
    const online = rows.map((row) => ({ ...row, paperless: true }));
    expect(paperlessCardMode(online, null, false)).toBe('none');
  });
});
