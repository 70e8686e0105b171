import { describe, expect, it } from 'vitest';
import type { ParameterRow } from './parameterCalls';
import { applyChanges, columnTotals, groupRows, pendingList, readCell, withChange } from './parameterGrid';
import type { ParameterKey } from './parameterKeys';

const row = (id: number, persons: number, building: string | null = 'M5', staircase: string | null = 'A'): ParameterRow => ({
  apartment_id: id,
  number: String(id),
  building_id: building ? 1 : null,
  building_name: building,
  staircase_id: staircase ? 2 : null,
  staircase_name: staircase,
  values: { persons, person_days: 0, quota: 1.25, surface_total: 50, surface_useful: 45, radiator_elements: 6, custom: 0 },
});

describe('the parameter grid', () => {
  it.each<[ParameterKey, string, unknown]>([
    ['persons', '2,5', 'Trebuie să fie un număr întreg (fără zecimale).'],
    ['persons', '3', 3],
    ['quota', '100', 100],
    ['quota', '100,01', 'Cota-parte indiviză nu poate depăși 100%.'],
    ['quota', '1,234567', 1.2346],
    ['surface_total', '0', 'Suprafața trebuie să fie mai mare decât 0.'],
    ['custom', '-1', 'Valoarea nu poate fi negativă.'],
    ['custom', 'abc', 'Scrie un număr.'],
    ['radiator_elements', '12.0', 12],
    ['custom', '  ', 'unchanged'],
  ])('reads %s typed as %j', (key, text, expected) => {
    const entry = readCell(key, text);
    const seen = entry.kind === 'value' ? entry.value : entry.kind === 'error' ? entry.message : 'unchanged';
    expect(seen).toBe(expected);
  });

  it('forgets a change when the stored value is typed back', () => {
    const apartment = row(1, 2);
    const changed = withChange(new Map(), apartment, 'persons', 3);
    expect(changed.size).toBe(1);
    expect(withChange(changed, apartment, 'persons', 2).size).toBe(0);
    expect(withChange(new Map(), apartment, 'quota', 1.25004).size).toBe(0);
  });

  it('totals include the pending values, and saving writes them into the rows', () => {
    const rows = [row(1, 2), row(2, 3)];
    const pending = withChange(new Map(), rows[0] as ParameterRow, 'persons', 4);
    expect(columnTotals(rows, pending).persons).toBe(7);
    expect(pendingList(pending)).toEqual([{ apartment_id: 1, param_key: 'persons', value: 4 }]);
    expect(applyChanges(rows, pending).map((item) => item.values.persons)).toEqual([4, 3]);
  });

  it('bands the rows by building and staircase, with a band for rows without one', () => {
    const groups = groupRows([row(1, 1), row(2, 1, null, null), row(3, 1)]);
    expect(groups.map((group) => [group.label, group.rows.length])).toEqual([
      ['Bloc M5 · Scara A', 2],
      ['Fără bloc', 1],
    ]);
  });
});
