import { describe, expect, it } from 'vitest';
import { categoryNature, toExpenseCategory, utilityTypeLabel } from './expenseCategory';

describe('expense category', () => {
  it.each([
    ['Fond de reparații bloc A', 'Fond reparații'],
    ['FOND REPARATII', 'Fond reparații'],
    ['Fond de rulment', 'Fond rulment'],
    ['fond rulment 2026', 'Fond rulment'],
    ['Fondul de reparații', 'Cheltuială'],
    ['Apă rece', 'Cheltuială'],
  ])('reads "%s" as %s, whatever the fund switch says', (name, nature) => {
    expect(categoryNature(name)).toBe(nature);
  });

  it('applies the read defaults', () => {
    expect(toExpenseCategory({ id: 1, name: 'Lift', is_fund: 'true', tariff: '12.5', utility_type: { id: 3, name: 'Apă', unit: 'mc' } })).toMatchObject({
      distribution_method: 'per_apartment',
      default_scope_type: 'association',
      is_active: true,
      penalizable: true,
      is_fund: false,
      tariff: 12.5,
      utility_type_id: 3,
      staircase_ids: [],
    });
    expect(toExpenseCategory({ id: 1, name: 'Lift', is_active: false, penalizable: false, tariff: null })).toMatchObject({
      is_active: false,
      penalizable: false,
      tariff: null,
    });
  });

  it('labels a meter type with its unit when it has one', () => {
    expect(utilityTypeLabel({ name: 'Apă rece', unit: 'mc' })).toBe('Apă rece (mc)');
    expect(utilityTypeLabel({ name: 'Gaz', unit: null })).toBe('Gaz');
  });
});
