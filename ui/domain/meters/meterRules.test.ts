import { describe, expect, it } from 'vitest';
import { ApiError } from '../../core/ApiError';
import { partialBatchResult, toApartmentRef } from './meterCalls';
import {
  buildingLabel,
  currentPeriod,
  isApartmentMeter,
  isGenericMeterName,
  prefixedLabel,
  readingSourceLabel,
  sortUtilityTypes,
  staircaseLabel,
  utilityDisplayName,
  utilityUnit,
} from './meterLabels';
import { difference, round3, sameQuantity, sum } from './quantities';
import { readingAnomaly } from './readingAnomaly';
import { isRetryable, withRetry } from './retry';

describe('meter labels', () => {
  it.each([
    ['Contor', true],
    ['  contor 12 ', true],
    ['CONTOR3', true],
    ['Contor apă', false],
    ['Apă rece', false],
    ['', false],
  ])('%j is generic: %s', (name, generic) => {
    expect(isGenericMeterName(name)).toBe(generic);
  });

  it('names and units fall back when empty', () => {
    expect([utilityDisplayName('  '), utilityDisplayName(' Gaz '), utilityUnit(null), utilityUnit(' kWh ')]).toEqual([
      'Contor',
      'Gaz',
      'mc',
      'kWh',
    ]);
  });

  it('puts generic types last and orders the rest the Romanian way, numbers by value', () => {
    const names = ['Contor 2', 'Gaz', 'Apă 10', 'Contor', 'Apă 2', 'Încălzire'];
    expect(sortUtilityTypes(names.map((name) => ({ name }))).map((type) => type.name)).toEqual([
      'Apă 2',
      'Apă 10',
      'Gaz',
      'Încălzire',
      'Contor',
      'Contor 2',
    ]);
  });

  it('takes the building from the staircase first and prefixes only once', () => {
    const apartment = toApartmentRef({
      id: 1,
      number: 3,
      building: { id: 1, name: 'Vechi' },
      staircase: { id: 2, name: ' B ', building: { id: 3, name: ' A1 ' } },
    });
    expect([buildingLabel(apartment), staircaseLabel(apartment)]).toEqual(['A1', 'B']);
    expect(buildingLabel(toApartmentRef({ id: 2, number: '4', building: null, staircase: null }))).toBe('Fără bloc');
    expect(staircaseLabel(toApartmentRef({ id: 2, number: '4', staircase: { id: 1, name: ' ' } }))).toBeNull();
    expect([prefixedLabel('Bloc', 'A1'), prefixedLabel('Bloc', 'bloc A1'), prefixedLabel('Scara', 'Scară 2')]).toEqual([
      'Bloc A1',
      'bloc A1',
      'Scară 2',
    ]);
  });

  it('keeps only active apartment meters that are not the distributor’s', () => {
    expect(isApartmentMeter({ is_active: true, apartment_id: 1, scope: 'apartment' })).toBe(true);
    expect(isApartmentMeter({ is_active: true, apartment_id: 1, scope: 'distributor' })).toBe(false);
    expect(isApartmentMeter({ is_active: false, apartment_id: 1 })).toBe(false);
    expect(isApartmentMeter({ is_active: true, apartment_id: null })).toBe(false);
  });

  it('labels reading sources, unknown ones included', () => {
    expect(['admin', 'self_reading', 'import', 'convention', 'toString', null].map(readingSourceLabel)).toEqual([
      'Admin',
      'Autocitire',
      'Import',
      'Convenție',
      'Necunoscut',
      'Necunoscut',
    ]);
  });

  it('the current period is today’s month', () => {
    expect(currentPeriod(new Date(2026, 0, 31))).toEqual({ year: 2026, month: 1 });
  });
});

describe('quantities', () => {
  it('adds and subtracts in thousandths, rounding half up', () => {
    expect(sum(120.5, 4)).toBe(124.5);
    expect(difference(0.3, 0.1)).toBe(0.2);
    expect(round3(1.0005)).toBe(1.001);
    expect(round3(2.0004)).toBe(2);
    expect(round3('7.25')).toBe(7.25);
    expect(sameQuantity(1.0001, 1.0004)).toBe(true);
    expect(sameQuantity(1, 1.001)).toBe(false);
  });
});

describe('the reading anomaly rule', () => {
  const check = (current: number | null, previous: number | null, consumption: number | null, history: number[]) =>
    readingAnomaly({ current, previous, consumption, history, unit: 'mc' });

  it('a lower index is a decrease, whatever the history', () => {
    expect(check(95.5, 100, -4.5, [1, 1, 1])).toEqual({
      kind: 'decrease',
      message: 'Indexul a scăzut: 95,5 mc după 100 mc. Contor schimbat sau citire greșită.',
    });
    expect(check(100, 100.0000005, 0, [])).toBeNull();
  });

  it('a spike needs three months of history, three times the median and more than 2 over it', () => {
    expect(check(null, null, 13, [4, 0, 3, 5, 2])?.message).toBe(
      'Consum de 13 mc, de 3,7 ori peste obișnuitul apartamentului (3,5 mc).',
    );
    expect(check(null, null, 13, [4, 0, 3])).toBeNull();
    expect(check(null, null, 2.5, [0.5, 0.5, 0.5])).toBeNull();
  });

  it('zero is an anomaly only for an apartment that usually consumes more than 1', () => {
    expect(check(10, 10, 0, [2, 3, 4])).toEqual({
      kind: 'zero',
      message: 'Consum zero, deși apartamentul consumă de obicei 3 mc pe lună.',
    });
    expect(check(10, 10, 0, [1, 1, 1])).toBeNull();
  });
});

describe('the batch save and its retries', () => {
  it('reads a refused batch that reports counts as a partial success', () => {
    const partial = new ApiError('Unele citiri nu s-au salvat', 422, {
      data: { imported: 2, errors: [{ row: 3, message: 'Indexul e prea mic' }] },
    });
    expect(partialBatchResult(partial)).toEqual({ imported: 2, skipped: 0, errors: [{ row: 3, message: 'Indexul e prea mic' }] });
    expect(partialBatchResult(new ApiError('Luna e închisă', 423, { message: 'Luna e închisă' }))).toBeNull();
  });

  it('retries only network, 429 and server failures, at most three attempts', async () => {
    expect([0, 429, 500, 503, 422, 403].map((status) => isRetryable(new ApiError('x', status)))).toEqual([
      true,
      true,
      true,
      true,
      false,
      false,
    ]);
    const waits: number[] = [];
    let calls = 0;
    const failing = withRetry(
      async () => {
        calls++;
        throw new ApiError('down', 503);
      },
      async (ms) => {
        waits.push(ms);
      },
    );
    await expect(failing).rejects.toThrow('down');
    expect([calls, waits]).toEqual([3, [400, 800]]);

    calls = 0;
    await expect(
      withRetry(async () => {
        calls++;
        throw new ApiError('refuzat', 422);
      }),
    ).rejects.toThrow('refuzat');
    expect(calls).toBe(1);
  });
});
