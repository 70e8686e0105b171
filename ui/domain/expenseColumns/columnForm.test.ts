import { describe, expect, it } from 'vitest';
import { toExpenseCategory } from './expenseCategory';
import { columnPayload, EMPTY_COLUMN_FORM, editValues, MESSAGES, validateColumn, type ColumnFormValues } from './columnForm';

const form = (fields: Partial<ColumnFormValues>): ColumnFormValues => ({ ...EMPTY_COLUMN_FORM, name: 'Apă rece', ...fields });

describe('column form', () => {
  it('reports every failing check under its own field', () => {
    const everythingWrong = form({ name: '  ', tariff: 'abc', method: 'per_consumption' });
    expect(validateColumn(everythingWrong)).toEqual({ name: MESSAGES.name, tariff: MESSAGES.tariff, utilityTypeId: MESSAGES.utility });
    expect(validateColumn({ ...everythingWrong, name: 'Apă', tariff: '' })).toEqual({ utilityTypeId: MESSAGES.utility });
    expect(validateColumn(form({ method: 'per_meter_count', utilityTypeId: '3' }))).toEqual({});
  });

  it.each<[string, number | null | 'refused']>([
    ['12,50', 12.5],
    [' 1 234,5 ', 1234.5],
    ['0', 0],
    ['', null],
    ['   ', null],
    ['-1', 'refused'],
    ['12,5,0', 'refused'],
    ['doisprezece', 'refused'],
  ])('tariff "%s" → %s', (tariff, expected) => {
    const values = form({ tariff });
    if (expected === 'refused') {
      expect(validateColumn(values)).toEqual({ tariff: MESSAGES.tariff });
      return;
    }
    expect(validateColumn(values)).toEqual({});
    expect(columnPayload(values, true).tariff).toBe(expected);
  });

  it('sends trimmed texts, and staircases and exclusions only once the catalogue is loaded', () => {
    const values = form({ name: ' Lift ', group: '  ', staircaseIds: [2], excludedIds: [7] });
    const ready = columnPayload(values, true);
    expect(ready).toMatchObject({ name: 'Lift', group_name: null, utility_type_id: null, staircase_ids: [2], excluded_apartment_ids: [7] });
    const notLoaded = columnPayload(values, false);
    expect(notLoaded).not.toHaveProperty('staircase_ids');
    expect(notLoaded).not.toHaveProperty('excluded_apartment_ids');
  });

  it('opens a stored column with a decimal comma, and keeps a method set elsewhere instead of resetting it', () => {
    const stored = toExpenseCategory({ id: 4, name: 'Gaz', distribution_method: 'manual', tariff: '3.75', staircase_ids: [1] });
    const values = editValues(stored);
    expect(values).toMatchObject({ tariff: '3,75', method: 'manual', shown: true, penalizable: true, isFund: false, staircaseIds: [1] });
    expect(columnPayload(values, true).distribution_method).toBe('manual');
    expect(editValues({ ...stored, distribution_method: 'per_luck' }).method).toBe('per_apartment');
  });
});
