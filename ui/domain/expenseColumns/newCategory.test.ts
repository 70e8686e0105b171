import { describe, expect, it } from 'vitest';
import { EMPTY_NEW_CATEGORY, validateNewCategory } from './newCategory';

describe('a category created from the invoice form', () => {
  it.each([
    ['without a name', { name: '  ' }, { name: 'Scrie numele categoriei.' }],
    ['reading meters without a meter type', { name: 'Gaz', method: 'per_meter_count' }, { utilityTypeId: 'Alege tipul de contor — fără el, repartizarea pe consum sau pe număr de contoare nu are ce citi.' }],
    ['reading meters with its type', { name: 'Gaz', method: 'per_consumption', utilityTypeId: '2' }, {}],
    ['by persons, with no meter', { name: 'Interfon', method: 'per_person' }, {}],
  ])('%s', (_name, fields, errors) => {
    expect(validateNewCategory({ ...EMPTY_NEW_CATEGORY, ...fields })).toEqual(errors);
  });
});
