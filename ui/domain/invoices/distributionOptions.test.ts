import { describe, expect, it } from 'vitest';
import type { CatalogueApartment } from '../apartments/apartmentCatalogue';
import {
  DEFAULT_OPTIONS,
  fillLastSplit,
  monthlyShareText,
  newSplit,
  optionsBody,
  optionsSummary,
  simulationRequests,
  turnSplitting,
  validateOptions,
  type DistributionOptions,
} from './distributionOptions';

const apartment = (id: number, staircaseId: number): CatalogueApartment => ({ id, number: String(id), staircaseId, area: '', search: String(id) });
// Staircase 1 holds apartments 1–3, staircase 2 holds 4–5.
const apartments = [apartment(1, 1), apartment(2, 1), apartment(3, 1), apartment(4, 2), apartment(5, 2)];
const options = (fields: Partial<DistributionOptions>): DistributionOptions => ({ ...DEFAULT_OPTIONS, ...fields });
const splits = (...percents: string[]) => options({ splitOn: true, splits: percents.map(newSplit) });

describe('the distribution options checks', () => {
  it.each([
    ['eligible units not whole', { eligible: '2,5' }, { eligible_units: 'Numărul de unități trebuie să fie un întreg de cel puțin 1.' }],
    ['months as a fraction', { months: '1,5' }, { distribution_months: 'Scrie numărul de luni, întreg.' }],
    ['zero months', { months: '0' }, { distribution_months: 'Numărul de luni de distribuție trebuie să fie cel puțin 1.' }],
    ['61 months', { months: '61' }, { distribution_months: 'Numărul de luni de distribuție nu poate depăși 60.' }],
    ['a start year alone', { months: '3', startYear: '2026' }, { distribution_start_month: 'Alege și luna de start.' }],
    ['a start month alone', { months: '3', startMonth: '4' }, { distribution_start_year: 'Alege și anul de start.' }],
    ['a start with a single month', { months: '1', startMonth: '4' }, {}],
  ])('%s', (_name, fields, errors) => {
    expect(validateOptions(options(fields), true)).toEqual(errors);
  });

  it('accepts splits within 0.01 of 100 and names the sum of those that are not', () => {
    expect(validateOptions(splits('33,33', '33,33', '33,33'), true)).toEqual({});
    expect(validateOptions(splits('33', '33', '33'), true)).toEqual({ splits: 'Procentele împărțirii trebuie să însumeze 100 (acum: 99).' });
    expect(validateOptions(splits('', '100'), true)).toEqual({
      'splits.0.percent': 'Scrie procentul liniei.',
      'splits.1.percent': 'Procentul trebuie să fie sub 100.',
    });
    expect(validateOptions(splits('100'), true).splits).toBe('Împărțirea are nevoie de cel puțin două linii.');
    // An edit never splits, whatever was left switched on.
    expect(validateOptions(splits('10', '10'), false)).toEqual({});
  });

  it('fills the last split with what is left, and blanks it when nothing is', () => {
    expect(fillLastSplit(splits('20', '30,5', '').splits).map((s) => s.percent)).toEqual(['20', '30,5', '49,5']);
    expect(fillLastSplit(splits('60', '40,5', '1').splits).map((s) => s.percent)).toEqual(['60', '40,5', '']);
    expect(turnSplitting(DEFAULT_OPTIONS, true).splits.map((s) => s.percent)).toEqual(['50', '50']);
  });
});

describe('the distribution fields of the body', () => {
  it('sends the staircases without exclusions when none is explicit', () => {
    const body = optionsBody(options({ staircaseIds: [1] }), { adding: true, apartments });
    expect(body.staircase_ids).toEqual([1]);
    expect(body).not.toHaveProperty('excluded_apartment_ids');
  });

  it('joins an explicit exclusion with every apartment outside the chosen staircases', () => {
    const body = optionsBody(options({ staircaseIds: [1], excluded: [2] }), { adding: true, apartments });
    expect(body.excluded_apartment_ids).toEqual([2, 4, 5]);
  });

  it('leaves staircases and exclusions out while the catalogue is not loaded', () => {
    const body = optionsBody(options({ staircaseIds: [1], excluded: [2] }), { adding: false, apartments: null });
    expect(body).not.toHaveProperty('staircase_ids');
    expect(body).not.toHaveProperty('excluded_apartment_ids');
  });

  it('sends the start only over several months, and splits only when adding', () => {
    const spread = options({ months: '3', startYear: '2026', startMonth: '11', splitOn: true, splits: [newSplit('70'), { ...newSplit('30'), label: ' comune ', categoryId: '9', excluded: [4] }] });
    const added = optionsBody(spread, { adding: true, apartments });
    expect(added).toMatchObject({ distribution_months: 3, distribution_start_year: 2026, distribution_start_month: 11 });
    expect(added.splits).toEqual([{ percent: 70 }, { percent: 30, label: 'comune', expense_category_id: 9, excluded_apartment_ids: [4] }]);
    expect(optionsBody(spread, { adding: false, apartments })).not.toHaveProperty('splits');
    expect(optionsBody(options({ months: '1', startYear: '2026', startMonth: '11' }), { adding: true, apartments })).toMatchObject({
      distribution_start_year: null,
      distribution_start_month: null,
    });
  });
});

describe('the simulation requests', () => {
  const base = { categoryId: '7', adding: true, staircasesReady: true };

  it('simulates the monthly share of a spread invoice', () => {
    const requests = simulationRequests({ ...base, options: options({ months: '3' }), totalBani: 100000 });
    expect(requests).toEqual([{ title: null, body: { expense_category_id: 7, amount_total: 333.33 } }]);
  });

  it('asks once per split, with its share, category and exclusions', () => {
    const split = options({
      staircaseIds: [2],
      excluded: [5],
      splitOn: true,
      splits: [{ ...newSplit('20'), label: 'părți comune' }, { ...newSplit('80'), categoryId: '9', excluded: [4] }],
    });
    expect(simulationRequests({ ...base, options: split, totalBani: 12345 })).toEqual([
      { title: 'Linia 1 · 20% · părți comune', body: { expense_category_id: 7, amount_total: 24.69, staircase_ids: [2], excluded_apartment_ids: [5] } },
      { title: 'Linia 2 · 80%', body: { expense_category_id: 9, amount_total: 98.76, staircase_ids: [2], excluded_apartment_ids: [5, 4] } },
    ]);
  });

  it('has nothing to ask without a category, a total, or with a split outside (0, 100)', () => {
    expect(simulationRequests({ ...base, categoryId: '', options: DEFAULT_OPTIONS, totalBani: 100 })).toBeNull();
    expect(simulationRequests({ ...base, options: DEFAULT_OPTIONS, totalBani: 0 })).toBeNull();
    expect(simulationRequests({ ...base, options: splits('100', '0'), totalBani: 100 })).toBeNull();
  });
});

describe('the section texts', () => {
  const staircases = [{ id: 1, label: 'Bloc M5 · Scara A' }];

  it('summarises a default and a set section', () => {
    expect(optionsSummary(DEFAULT_OPTIONS, staircases)).toBe('Toată asociația, metoda categoriei, o singură lună');
    expect(optionsSummary(options({ staircaseIds: [1], excluded: [2, 3], months: '3', held: true }), staircases, true)).toBe(
      'Bloc M5 · Scara A · 2 apartamente excluse · pe 3 luni · reținută (nu se distribuie) · sugerat din ultima factură a furnizorului',
    );
  });

  it('writes the monthly share from the start up to the last month', () => {
    const lei = (n: number) => n.toFixed(2);
    expect(monthlyShareText(100000, options({ months: '3' }), { year: 2026, month: 11 }, lei)).toBe(
      'Cota lunară = 333.33 (1000.00 ÷ 3 luni) · din noiembrie 2026 până în ianuarie 2027',
    );
    expect(monthlyShareText(null, options({ months: '3' }), null, lei)).toBe('Cota lunară apare după ce scrii totalul facturii.');
  });
});
