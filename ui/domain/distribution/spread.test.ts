import { describe, expect, it } from 'vitest';
import { aggregateSpread, basisText } from './spread';

describe('aggregateSpread', () => {
  it('sums the lines per apartment, marks a basis that differs between lines and sorts by number', () => {
    const spread = aggregateSpread([
      {
        allocated_amount: 100.1,
        is_estimate: false,
        amounts: [
          { apartment_id: 10, number: '10', amount: 50.05, basis: { persons: 2 } },
          { apartment_id: 2, number: '2', amount: 50.05, basis: { persons: 2 } },
        ],
      },
      {
        allocated_amount: 0.2,
        is_estimate: true,
        amounts: [
          { apartment_id: 10, number: '10', amount: 0.1, basis: { shares: 52.4 } },
          { apartment_id: 2, number: '2', amount: 0.1, basis: { persons: 2 } },
        ],
      },
    ]);
    // 100.1 + 0.2 in floating point is 100.30000000000001; in bani it is exact.
    expect(spread.allocated).toBe(10030);
    expect(spread.estimate).toBe(true);
    expect(spread.shares).toEqual([
      { apartmentId: 2, number: '2', amount: 5015, basis: 'persoane 2' },
      { apartmentId: 10, number: '10', amount: 5015, basis: 'mai multe linii' },
    ]);
    expect([spread.apartmentCount, spread.min, spread.max]).toEqual([2, 5015, 5015]);
  });

  it('is empty with zero bounds when nothing was allocated', () => {
    expect(aggregateSpread([{ allocated_amount: 0, amounts: [] }])).toMatchObject({ allocated: 0, apartmentCount: 0, min: 0, max: 0, estimate: false });
  });

  it.each([
    [{ persons: 3, quota: 1.23456 }, 'persoane 3 · cotă 1,235'],
    [{ total_apartments: 80, consumption: 4.5 }, 'consum 4,5 · apartamente 80'],
    [{ unknown_key: 1 }, '—'],
    [null, '—'],
  ])('writes the basis %o as %s', (basis, text) => {
    expect(basisText(basis)).toBe(text);
  });
});
