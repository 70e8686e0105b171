import { describe, expect, it } from 'vitest';
import type { Unit } from './apartmentTypes';
import { activeFilterCount, filterRows, NO_FILTERS } from './unitFilters';
import { apartmentLabel } from './apartmentLabel';
import { balanceLabel, compareDefaultOrder, floorLabel, groupLabel, placeLabel, placeTitle, toUnitRow } from './unitRows';

const TODAY = '2026-12-15';
const unit = (fields: Partial<Unit>): Unit => ({ id: 1, number: '1', ...fields });

describe('unit rows', () => {
  it('picks the owner among current residents only', () => {
    const row = toUnitRow(
      unit({
        residents: [
          { name: 'Mutat', is_owner: true, move_out_date: '2026-01-01' },
          { name: 'Respins', is_owner: true, status: 'rejected' },
          { name: 'Chiriaș', quality: 'tenant' },
          { name: 'Contact', is_primary_contact: true, move_out_date: '2027-01-01' },
        ],
      }),
      TODAY,
    );
    expect(row.owner).toBe('Contact');
    expect(row.others).toBe(1);
    expect(row.search).toContain('mutat');
    expect(toUnitRow(unit({}), TODAY).owner).toBe('—');
  });

  it.each([
    [null, '—'],
    [0, 'Parter'],
    [-1, 'Demisol'],
    [-3, 'Subsol 3'],
    [4, '4'],
  ])('labels floor %s as %s', (floor, label) => expect(floorLabel(floor)).toBe(label));

  it('treats a balance under half a ban as settled everywhere', () => {
    const row = toUnitRow(unit({ balance: '0.004' }), TODAY);
    expect(balanceLabel(row.balance)).toBe('—');
    expect(filterRows([row], { ...NO_FILTERS, situation: 'debt' })).toEqual([]);
    expect(filterRows([row], { ...NO_FILTERS, situation: 'credit' })).toEqual([]);
  });

  it('orders by building, staircase with missing places last, then number', () => {
    const place = (id: number, number: string, building?: string, staircase?: string) =>
      toUnitRow(
        unit({ id, number, staircase: staircase ? { id, name: staircase, building: building ? { id: 1, name: building } : null } : null }),
        TODAY,
      );
    const rows = [place(1, '10', 'Bloc B', 'Scara 1'), place(2, '2', 'Bloc A', 'Scara 2'), place(3, '1'), place(4, '9', 'Bloc A', 'Scara 2')];
    expect(rows.sort(compareDefaultOrder).map((r) => r.id)).toEqual([2, 4, 1, 3]);
  });

  it('names places without repeating their kind', () => {
    expect(groupLabel({ building: 'Bloc A', staircase: 'Scara 1' })).toBe('Bloc A · Scara 1');
    expect(groupLabel({ building: 'M4', staircase: '2' })).toBe('Bloc M4 · Scara 2');
    expect(groupLabel({ building: '—', staircase: '—' })).toBe('Fără bloc');
    expect(placeLabel({ building: 'Bloc A', staircase: 'Sc. 1' })).toBe('A · 1');
    expect(placeLabel({ building: 'Bloc A', staircase: 'A' })).toBe('A');
  });

  it('names a unit of a building without staircases by its building alone', () => {
    // The service keeps such units on an unnamed staircase of the building.
    const row = toUnitRow(unit({ number: '2', building: { id: 7, name: 'Casa 7' }, staircase: { id: 9, name: '' } }), TODAY);
    expect(row.staircase).toBe('—');
    expect(groupLabel(row)).toBe('Bloc Casa 7');
    expect(placeLabel(row)).toBe('Casa 7');
    expect(placeTitle(row)).toBe('Casa 7');
    expect(placeTitle({ building: 'Bloc A', staircase: 'Scara 1' })).toBe('Bloc A · Scara 1');
  });

  it.each([
    ['12', 'A', 'Ap. 12 · sc. A'],
    ['12', 'Scara 2', 'Ap. 12 · sc. Scara 2'],
    ['3', '', 'Ap. 3'],
    ['3', '  ', 'Ap. 3'],
    ['3', '—', 'Ap. 3'],
    ['3', null, 'Ap. 3'],
  ])('labels unit %s on staircase %j as %s', (number, staircase, label) => expect(apartmentLabel(number, staircase)).toBe(label));

  it('combines filters and counts the active ones', () => {
    const rows = [
      toUnitRow(unit({ id: 1, number: '12', owner_name: 'Ștefan Pop', balance: 50 }), TODAY),
      toUnitRow(unit({ id: 2, number: '3', type: 'commercial', balance: -20 }), TODAY),
    ];
    expect(filterRows(rows, { ...NO_FILTERS, search: 'stefan' }).map((r) => r.id)).toEqual([1]);
    expect(filterRows(rows, { ...NO_FILTERS, situation: 'no-owner' }).map((r) => r.id)).toEqual([2]);
    expect(filterRows(rows, { ...NO_FILTERS, type: 'commercial', situation: 'debt' })).toEqual([]);
    expect(activeFilterCount({ ...NO_FILTERS, search: 'x', type: 'apartment' })).toBe(2);
  });
});
