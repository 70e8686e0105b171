import { describe, expect, it } from 'vitest';
import { settingsBody, settingsForm, toPenaltySettings, validateSettings, type PenaltySettingsForm } from './penaltySettings';
import { penaltiesChange, signed, toSimulation } from './penaltySimulation';
import { activeFilterCount, canWaive, listQuery, penaltyCount, penaltyStatus, reasonError, sumAmounts, toPenalties } from './penaltyTypes';

const FORM: PenaltySettingsForm = { enabled: true, dailyRate: '0,2', graceDays: '30', cap: '100' };

describe('penalty settings', () => {
  it.each([
    ['dailyRate', '0,25', 'Cota zilnică trebuie să fie între 0 și 0,2%.'],
    ['dailyRate', '0,2', undefined],
    ['dailyRate', '0', undefined],
    ['dailyRate', '-0,1', 'Cota zilnică trebuie să fie între 0 și 0,2%.'],
    ['dailyRate', 'abc', undefined],
    ['graceDays', '7,5', 'Zilele de grație trebuie să fie un număr întreg pozitiv.'],
    ['graceDays', '-1', 'Zilele de grație trebuie să fie un număr întreg pozitiv.'],
    ['graceDays', '0', undefined],
    ['cap', '100,5', 'Plafonul trebuie să fie între 0 și 100%.'],
    ['cap', '100', undefined],
  ] as const)('%s "%s" → %s', (field, typed, error) => {
    expect(validateSettings({ ...FORM, [field]: typed })[field]).toBe(error);
  });

  it('reads either key name, with defaults, and writes both', () => {
    expect(toPenaltySettings({ settings: { penalties: { daily_rate: 0.1, start_after_days: 14.6, max_percentage: 50, enabled: false } } })).toEqual({
      enabled: false,
      dailyRate: 0.1,
      graceDays: 15,
      cap: 50,
    });
    expect(toPenaltySettings({ settings: { penalties: { rate_per_day: 0.05, daily_rate: 0.1 } } }).dailyRate).toBe(0.05);
    expect(toPenaltySettings({})).toEqual({ enabled: true, dailyRate: 0.2, graceDays: 30, cap: 100 });
    expect(settingsForm({ enabled: true, dailyRate: 0.15, graceDays: 30, cap: 99.5 })).toMatchObject({ dailyRate: '0,15', cap: '99,5' });
    expect(settingsBody({ enabled: true, dailyRate: '0,1', graceDays: '10', cap: '80' }).settings.penalties).toEqual({
      enabled: true,
      rate_per_day: 0.1,
      daily_rate: 0.1,
      start_day_after_due: 10,
      start_after_days: 10,
      max_percent: 80,
      max_percentage: 80,
    });
  });
});

describe('penalty rows', () => {
  it.each([
    ['calculated', 'calculated'],
    ['active', 'applied'],
    ['applied', 'applied'],
    ['paid', 'paid'],
    ['cancelled', 'cancelled'],
    ['canceled', 'cancelled'],
    ['void', 'cancelled'],
    ['waived', 'exempted'],
    ['exempted', 'exempted'],
    ['pending', 'unknown'],
    [undefined, 'unknown'],
  ])('status %s → %s', (raw, status) => {
    expect(penaltyStatus(raw)).toBe(status);
  });

  it('drops rows without an id, falls back on the older names and applies only applied or paid amounts', () => {
    const rows = toPenalties([
      { apartment_number: '3', status: 'active', amount: 5 },
      { id: 1, apartment: '7', period: 'Mai 2026', status: 'waived', amount: 2.5, days_overdue: 12.6, penalty_rate: 0.2, created_at: '2026-06-01' },
      { id: 2, status: 'paid', amount: 1.1 },
    ]);
    expect(rows.map((row) => [row.id, row.apartment, row.period, row.applied, row.daysOverdue, row.dailyRate, row.calculatedAt])).toEqual([
      [1, '7', 'Mai 2026', 0, 13, 0.2, '2026-06-01'],
      [2, '—', '—', 1.1, 0, null, null],
    ]);
    expect(rows.map(canWaive)).toEqual([false, false]);
    expect(sumAmounts(toPenalties([{ id: 1, amount: 0.1 }, { id: 2, amount: 0.2 }]))).toBe(0.3);
  });

  it.each([
    [1, '1 penalizare'],
    [2, '2 penalizări'],
    [19, '19 penalizări'],
    [20, '20 de penalizări'],
    [100, '100 de penalizări'],
    [101, '101 penalizări'],
    [120, '120 de penalizări'],
  ])('%i → %s', (n, label) => {
    expect(penaltyCount(n)).toBe(label);
  });

  it('maps the filters onto the service query', () => {
    expect(listQuery({ status: 'all', search: '  ', page: 1 })).toEqual({ per_page: 50, page: 1 });
    expect(listQuery({ status: 'applied', search: ' 12 ', page: 3 })).toEqual({ per_page: 50, page: 3, status: 'active', search: '12' });
    expect(listQuery({ status: 'exempted', search: '', page: 1 }).status).toBe('waived');
    expect(activeFilterCount({ status: 'exempted', search: 'x' })).toBe(2);
  });

  it.each([
    ['abcd', false],
    ['  abcd  ', false],
    ['abcde', true],
    [' abcde ', true],
  ])('reason "%s" accepted: %s', (reason, ok) => {
    expect(reasonError(reason) === null).toBe(ok);
  });
});

describe('the simulation', () => {
  it('reads the envelope and measures what the penalties explain in whole bani', () => {
    const simulation = toSimulation({
      preview_token: 'tok',
      totals: { apartments: 2, bills: 3, penalties_before: 0.1, penalties_after: 0.3, debt_delta: 5, unexplained: 4.8, anomaly: true, anomaly_apartments: 1 },
      data: [{ apartment_number: 4, bills_changed: 2, debt_delta: -1 }],
      meta: { current_page: 1, last_page: 2, total: 21 },
    });
    expect(simulation).toMatchObject({ token: 'tok', page: 1, lastPage: 2, total: 21 });
    expect(simulation.rows[0]).toMatchObject({ apartment: '4', billsChanged: 2, debtDelta: -1 });
    expect(penaltiesChange(simulation.totals)).toBe(0.2);
    expect([signed(0, String), signed(2, String), signed(-2, String)]).toEqual(['+0', '+2', '-2']);
  });
});
