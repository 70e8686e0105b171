import { describe, expect, it } from 'vitest';
import { ApiError } from '../../core/ApiError';
import { withoutReading, type ConventionApartment } from './conventionApartments';
import {
  activeConventionFilters,
  conventionErrorText,
  conventionsCsv,
  creation,
  DEFAULT_CONVENTION_FILTERS,
  defaultEndMonth,
  editBody,
  editValues,
  filterConventions,
  monthText,
  newBulkValues,
  previewBody,
  ruleDescription,
  ruleErrors,
  validateEdit,
  type BulkValues,
} from './conventionRules';
import { toConvention, type Convention } from './conventionTypes';

function convention(fields: Record<string, unknown> = {}): Convention {
  return toConvention({
    id: 1,
    apartment_id: 10,
    apartment: { id: 10, number: '12', building: { name: 'M5' }, staircase: { name: 'A' } },
    utility_type_id: 3,
    utility_type: { id: 3, name: 'Apă rece', unit: 'mc' },
    rule_type: 'fixed',
    monthly_value: '4.000',
    valid_from: '2026-03-01',
    valid_until: null,
    status: 'active',
    reason: 'Contor defect',
    created_by_name: 'Ana Pop',
    ...fields,
  });
}

const bulk = (fields: Partial<BulkValues> = {}): BulkValues => ({
  ...newBulkValues({ utilityTypeId: '3', fromMonth: '2026-03' }),
  value: '4',
  reason: 'Contor defect',
  ...fields,
});

describe('the bulk convention rules', () => {
  it.each([
    ['a fixed quantity in Romanian form', { value: '4,5' }, null],
    ['a negative quantity', { value: '-1' }, 'value'],
    ['a quantity that is not a number', { value: 'patru' }, 'value'],
    ['an empty quantity', { value: '' }, 'value'],
    ['an average of 6 months', { ruleType: 'average', averageMonths: '6' }, null],
    ['an average of 0 months', { ruleType: 'average', averageMonths: '0' }, 'averageMonths'],
    ['an average of 25 months', { ruleType: 'average', averageMonths: '25' }, 'averageMonths'],
    ['an average of 5,5 months', { ruleType: 'average', averageMonths: '5,5' }, 'averageMonths'],
    ['a copy of last month, whatever is typed', { ruleType: 'copy_previous', value: 'x' }, null],
    ['an end before the start', { openEnded: false, toMonth: '2026-02' }, 'toMonth'],
    ['an end in the start month', { openEnded: false, toMonth: '2026-03' }, null],
  ] as const)('%s', (_name, fields, field) => {
    const errors = ruleErrors(bulk(fields as Partial<BulkValues>));
    expect(Object.keys(errors)).toEqual(field === null ? [] : [field]);
  });

  it('asks for a preview only when the rule, the period and the apartments are complete, and sends numbers', () => {
    expect(previewBody(bulk(), [])).toBeNull();
    expect(previewBody(bulk({ value: '' }), [1])).toBeNull();
    expect(previewBody(bulk({ value: '1.234,5' }), [4, 2])).toEqual({
      utility_type_id: 3,
      apartment_ids: [4, 2],
      rule_type: 'fixed',
      from_month: '2026-03',
      monthly_value: 1234.5,
    });
    expect(previewBody(bulk({ ruleType: 'per_person', value: '3', openEnded: false, toMonth: '2026-12' }), [1])).toMatchObject({
      per_person_value: 3,
      to_month: '2026-12',
    });
    expect(previewBody(bulk({ ruleType: 'average', averageMonths: '12' }), [1])).toMatchObject({ average_months: 12 });
  });

  it('creates only the apartments without conflict, and only once the conflicts are skipped', () => {
    const preview = { count: 3, conflicts: 1 };
    expect(creation(bulk(), [1, 2, 3], preview, false)).toEqual({ count: 2, enabled: false, label: 'Creează 2 convenții' });
    expect(creation(bulk(), [1, 2, 3], preview, true)).toEqual({ count: 2, enabled: true, label: 'Creează 2 convenții' });
    expect(creation(bulk({ reason: 'ab' }), [1, 2, 3], preview, true).enabled).toBe(false);
    expect(creation(bulk(), [1], { count: 1, conflicts: 1 }, true)).toEqual({ count: 0, enabled: false, label: 'Creează' });
    expect(creation(bulk(), [1], null, true).enabled).toBe(false);
    expect(creation(bulk(), [1], { count: 1, conflicts: 0 }, false).label).toBe('Creează 1 convenție');
  });

  it('selects the shown apartments with neither a reading nor a convention, those without a meter included', () => {
    const apartment = (id: number): ConventionApartment => ({ id, number: String(id), building: 'M5', staircase: 'A', isActive: true });
    const states = new Map([
      [1, 'reading' as const],
      [2, 'convention' as const],
      [3, 'missing' as const],
    ]);
    expect(withoutReading([1, 2, 3, 4].map(apartment), states)).toEqual([3, 4]);
  });
});

describe('a failed convention call', () => {
  it('names up to four apartments in conflict', () => {
    const conflicts = [1, 2, 3, 4, 5].map((n) => ({ apartment: `Ap. ${n}`, conflict: 'convenție Cantitate fixă 2026-01 – nedefinit' }));
    const error = new ApiError('5 apartamente au deja o convenție pe aceeași utilitate în perioada aleasă.', 409, { conflicts });
    const text = conventionErrorText(error);
    expect(text).toBe(
      '5 apartamente au deja o convenție pe aceeași utilitate în perioada aleasă. Conflicte: ' +
        [1, 2, 3, 4].map((n) => `Ap. ${n} (convenție Cantitate fixă 2026-01 – nedefinit)`).join('; ') +
        '.',
    );
  });

  it('shows the message alone without conflicts, and the generic text without a message', () => {
    expect(conventionErrorText(new ApiError('Luna e închisă.', 409, {}))).toBe('Luna e închisă.');
    expect(conventionErrorText(new Error(''))).toBe('Acțiunea nu a reușit.');
  });
});

describe('editing and ending a convention', () => {
  it('sends 6 for an average edited with 5,6 months, and the last day of the chosen month', () => {
    const average = convention({ rule_type: 'average', monthly_value: null, average_months: 4 });
    const body = editBody(average, { ...editValues(average), value: '5,6', openEnded: false, untilMonth: '2028-02' });
    expect(body).toEqual({ reason: 'Contor defect', approved_by: null, approved_at: null, valid_until: '2028-02-29', average_months: 6 });
  });

  it('sends no value for an automatic convention and null for an open end', () => {
    const auto = convention({ is_auto: true, auto_source: 'avg_6m' });
    const body = editBody(auto, { ...editValues(auto), value: '9' });
    expect(body).toEqual({ reason: 'Contor defect', approved_by: null, approved_at: null, valid_until: null });
    expect(validateEdit(auto, { ...editValues(auto), value: 'x' })).toEqual({});
  });

  it.each([
    ['a negative value', { value: '-2' }, ['value']],
    ['a short reason', { reason: ' ab ' }, ['reason']],
    ['an end before the start', { openEnded: false, untilMonth: '2026-02' }, ['untilMonth']],
    ['everything right', { value: '3,5', openEnded: false, untilMonth: '2026-03' }, []],
  ])('checks %s', (_name, change, fields) => {
    const fixed = convention();
    expect(Object.keys(validateEdit(fixed, { ...editValues(fixed), ...change }))).toEqual(fields);
  });

  it.each([
    ['one that starts next month ends by default in its start month', '2026-05-01', '2026-04', '2026-05'],
    ['one that started earlier ends by default this month', '2025-11-01', '2026-04', '2026-04'],
  ])('%s', (_name, validFrom, current, expected) => {
    expect(defaultEndMonth({ validFrom }, current)).toBe(expected);
  });
});

describe('the conventions list', () => {
  it.each([
    ['fixed', { rule_type: 'fixed', monthly_value: '4.500' }, '4,5 mc / lună'],
    ['per person', { rule_type: 'per_person', per_person_value: '3.000' }, '3 mc / persoană / lună'],
    ['average', { rule_type: 'average', average_months: null }, 'media ultimelor 6 luni cu citire'],
    ['automatic', { is_auto: true, average_months: 6 }, 'media ultimelor 6 luni (automat)'],
  ])('describes a %s rule', (_name, fields, text) => {
    expect(ruleDescription(convention(fields))).toBe(text);
  });

  it('writes months as short month and year', () => {
    expect(monthText('2026-09-01')).toBe('sep. 2026');
    expect(monthText(null)).toBe('nedefinit');
  });

  it('shows the active ones by default and counts any other status as a filter', () => {
    const list = [
      convention({ id: 1, apartment: { number: '10' }, reason: 'Fără contor' }),
      convention({ id: 2, apartment: { number: '2' }, status: 'ended' }),
      convention({ id: 3, apartment: { number: '9' }, approved_by: 'AGA 12.03.2026' }),
    ];
    expect(filterConventions(list, DEFAULT_CONVENTION_FILTERS).map((c) => c.id)).toEqual([3, 1]);
    expect(filterConventions(list, { ...DEFAULT_CONVENTION_FILTERS, status: 'all' }).map((c) => c.id)).toEqual([2, 3, 1]);
    expect(filterConventions(list, { ...DEFAULT_CONVENTION_FILTERS, search: 'Ap. 10' }).map((c) => c.id)).toEqual([1]);
    expect(filterConventions(list, { ...DEFAULT_CONVENTION_FILTERS, search: 'aga' }).map((c) => c.id)).toEqual([3]);
    expect(activeConventionFilters(DEFAULT_CONVENTION_FILTERS)).toBe(0);
    expect(activeConventionFilters({ ...DEFAULT_CONVENTION_FILTERS, status: 'all', search: 'x' })).toBe(2);
  });

  it('exports semicolon separated lines with quoted fields, a byte-order mark and CR LF', () => {
    const csv = conventionsCsv([
      convention({ utility_type: { id: 3, name: 'Contor; defect', unit: 'mc' }, reason: 'Citire "lipsă"' }),
      convention({ is_auto: true, reason: 'Automat', created_by_name: null, valid_until: '2026-06-30' }),
    ]);
    expect(csv.startsWith('\uFEFFApartament;Utilitate;Regulă;')).toBe(true);
    const lines = csv.slice(1).split('\r\n');
    expect(lines).toHaveLength(3);
    expect(lines[1]).toBe(
      'Ap. 12 · Bloc M5 · Scara A;"Contor; defect";Cantitate fixă;4;mc/lună;;;2026-03;nedefinit;Activă;"Citire ""lipsă""";;;Ana Pop',
    );
    expect(lines[2]?.split(';').slice(2, 5)).toEqual(['Media automată', '6', 'luni']);
    expect(lines[2]?.endsWith(';2026-03;2026-06;Activă;Automat;;;sistem')).toBe(true);
  });
});
