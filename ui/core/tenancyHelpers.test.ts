import { beforeEach, describe, expect, it } from 'vitest';
import { hiddenModulesFromSections, readResidentHidden } from './residentSections';
import { apartmentLabel, filterApartments, filterTenants } from './switcherLabels';
import type { Apartment } from './tenancyTypes';

const ALL_FIVE = ['mesaje', 'interventii', 'urgente', 'documente', 'sondaje'];

describe('resident sections', () => {
  beforeEach(() => sessionStorage.clear());

  it.each<[string, string | null, string[]]>([
    ['nothing stored hides all five', null, ALL_FIVE],
    ['a value that is not JSON hides all five', '{oops', ALL_FIVE],
    ['a JSON object is not a list', '{"a":1}', ALL_FIVE],
    ['entries that are not text are dropped', '["sondaje", 3, null]', ['sondaje']],
    ['an empty list hides nothing', '[]', []],
  ])('%s', (_case, stored, expected) => {
    if (stored !== null) sessionStorage.setItem('treplinor.residentHidden.4', stored);
    expect([...readResidentHidden('4')].sort()).toEqual([...expected].sort());
  });

  it('hides the sections that are off or missing', () => {
    expect(hiddenModulesFromSections({ messages: true, interventions: true, emergencies: true, documents: true, polls: false })).toEqual(['sondaje']);
    expect(hiddenModulesFromSections({ messages: true, polls: 'yes' })).toEqual(['interventii', 'urgente', 'documente', 'sondaje']);
    expect(hiddenModulesFromSections(null)).toEqual(ALL_FIVE);
  });
});

describe('switcher labels and search', () => {
  const apartment = (number: string, building?: string, staircase?: string): Apartment => ({
    id: number,
    number,
    ...(building !== undefined ? { building: { name: building } } : {}),
    ...(staircase !== undefined ? { staircase: { name: staircase } } : {}),
  });

  it.each<[Apartment, string]>([
    [apartment('12', 'Bloc M5', 'Scara A'), 'Ap. 12 · Bloc M5 · Scara A'],
    [apartment('12', 'Bloc M5'), 'Ap. 12 · Bloc M5'],
    [apartment('3', 'Bloc M5 Scara A', 'scara a'), 'Ap. 3 · Bloc M5 Scara A'],
    [apartment('3', 'M5', 'Bloc m5'), 'Ap. 3 · M5'],
    [apartment('7'), 'Ap. 7'],
    [apartment('7', undefined, 'Scara B'), 'Ap. 7 · Scara B'],
  ])('%j → %s', (value, label) => {
    expect(apartmentLabel(value)).toBe(label);
  });

  it('filters associations on name or slug and apartments on number, building and staircase, ignoring case', () => {
    const tenants = [
      { id: 1, name: 'Bloc M5', slug: 'bloc-m5-demo' },
      { id: 2, name: 'Vila Lalelelor', slug: null },
    ];
    expect(filterTenants(tenants, 'DEMO').map((t) => t.id)).toEqual([1]);
    expect(filterTenants(tenants, ' lalele ').map((t) => t.id)).toEqual([2]);
    expect(filterTenants(tenants, '')).toHaveLength(2);

    const apartments = [apartment('12', 'Bloc M5', 'Scara A'), apartment('3', 'Bloc M6', 'Scara 1')];
    expect(filterApartments(apartments, 'm5 scara a').map((a) => a.number)).toEqual(['12']);
    expect(filterApartments(apartments, '3 bloc').map((a) => a.number)).toEqual(['3']);
  });
});
