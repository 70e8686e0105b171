import { describe, expect, it } from 'vitest';
import { areaLabel, buildCatalogue, toggleStaircase } from './apartmentCatalogue';

describe('apartment catalogue', () => {
  it('prefixes building and staircase only when their names do not already say so', () => {
    expect(areaLabel('M5', 'A')).toBe('Bloc M5 · Scara A');
    expect(areaLabel('Bloc M5', 'scara B')).toBe('Bloc M5 · scara B');
    expect(areaLabel(null, 'Scara 1')).toBe('Scara 1');
  });

  it('lists apartments in house-number order with a folded search text', () => {
    const catalogue = buildCatalogue(
      [
        { id: 1, number: '10', staircase_id: 5, staircase: { id: 5, name: 'Scara A' }, building: { id: 1, name: 'Bloc M5' } },
        { id: 2, number: '2', staircase_id: 5, staircase: { id: 5, name: 'Scara A' }, building: { id: 1, name: 'Bloc M5' } },
        { id: 3, number: null, staircase_id: null },
      ],
      [{ id: 5, name: 'A', building_name: 'Ștefan' }],
    );
    expect(catalogue.apartments.map((a) => a.number).filter((n) => n !== '—')).toEqual(['2', '10']);
    expect(catalogue.apartments.find((a) => a.id === 3)).toMatchObject({ number: '—', area: '', staircaseId: null });
    expect(catalogue.apartments.find((a) => a.id === 2)?.search).toBe('2 bloc m5 · scara a');
    expect(catalogue.staircases).toEqual([{ id: 5, label: 'Bloc Ștefan · Scara A' }]);
  });

  it('drops exclusions that fall outside the staircases still chosen', () => {
    const { apartments } = buildCatalogue(
      [
        { id: 5, number: '5', staircase_id: 1 },
        { id: 9, number: '9', staircase_id: 2 },
      ],
      [],
    );
    // Staircases A (1) and B (2) chosen, apartment 5 of A and 9 of B excluded; B is then taken off.
    expect(toggleStaircase({ staircaseIds: [1, 2], excludedIds: [5, 9] }, 2, apartments)).toEqual({ staircaseIds: [1], excludedIds: [5] });
    // With no staircase left, every apartment is offered again, so the exclusions stay.
    expect(toggleStaircase({ staircaseIds: [1], excludedIds: [5] }, 1, apartments)).toEqual({ staircaseIds: [], excludedIds: [5] });
  });
});
