import { describe, expect, it } from 'vitest';
import { toMonthExpense } from './distributionTypes';
import { availableAmount, checkLine, lineAmount, linePayload, newLineValues, spreadManualRest, type LineValues } from './lineForm';

const expense = toMonthExpense({ id: 1, category_id: 3, amount_total: 1000, monthly_amount: 1000, remaining: 250, mode: 'lines', lines: [] });
const columns = [
  { id: 2, is_active: true, method: 'per_quota' },
  { id: 3, is_active: true, method: 'per_person' },
];
const values = (change: Partial<LineValues> = {}): LineValues => ({ ...newLineValues(expense, columns, 25000), ...change });

describe('the line editor', () => {
  it('starts on the invoice column and its method, taking the rest of the invoice', () => {
    expect(values()).toMatchObject({ categoryId: 3, method: 'per_person', amountMode: 'rest', areaType: 'association', parameterKey: 'quota' });
    expect(newLineValues({ ...expense, category_id: 99 }, columns, 0)).toMatchObject({ categoryId: 2, amountMode: 'amount' });
  });

  it('takes the amount from the rest, a percent of the invoice or the typed text', () => {
    const available = availableAmount(expense, null);
    expect(available).toBe(25000);
    expect(availableAmount(expense, { id: 4, amount: 5000 } as never)).toBe(30000);
    expect(lineAmount(values(), expense, available)).toBe(25000);
    expect(lineAmount(values({ amountMode: 'percent', percentText: '33,33' }), expense, available)).toBe(33330);
    expect(lineAmount(values({ amountMode: 'amount', amountText: '1.234,56' }), expense, available)).toBe(123456);
    expect(lineAmount(values({ amountMode: 'amount', amountText: 'x' }), expense, available)).toBeNull();
  });

  it.each<[string, Partial<LineValues>, number | null, string | null]>([
    ['no column', { categoryId: null }, 100, 'Alege coloana în care apare linia pe lista de plată.'],
    ['percent mode without a percent', { amountMode: 'percent', percentText: '0' }, 0, 'Scrie procentul din factură.'],
    ['a zero amount', {}, 0, 'Suma liniei nu poate fi zero.'],
    ['a staircase not chosen', { areaType: 'staircase' }, 100, 'Alege blocul, scara sau grupul pe care se împarte linia.'],
    ['no apartment chosen', { areaType: 'apartments' }, 100, 'Alege cel puțin un apartament.'],
    ['manual amounts all zero', { method: 'manual', manual: { 5: '0', 6: '' } }, 100, 'Metoda manuală are nevoie de suma fiecărui apartament.'],
    ['a complete line', { areaType: 'group', areaId: 4 }, 100, null],
  ])('checks %s', (_, change, amount, message) => {
    expect(checkLine(values(change), amount)?.message ?? null).toBe(message);
  });

  it('sends only the fields the area and method use, the manual amounts without zeros', () => {
    const payload = linePayload(
      values({ areaType: 'apartments', apartmentIds: [5, 6], method: 'manual', manual: { 5: '12,5', 6: '0' }, description: '  Apă  ' }),
      1250,
    );
    expect(payload).toEqual({
      category_id: 3,
      amount: 12.5,
      scope_type: 'apartments',
      method: 'manual',
      scope_apartment_ids: [5, 6],
      manual_amounts: { 5: 12.5 },
      description: 'Apă',
    });
    expect(linePayload(values({ areaType: 'staircase', areaId: 9, method: 'per_parameter' }), 100)).toEqual({
      category_id: 3,
      amount: 1,
      scope_type: 'staircase',
      scope_id: 9,
      method: 'per_parameter',
      parameter_key: 'quota',
    });
  });

  // Every case fills 10 lei.
  it.each<[string, Record<string, string>, number[], Record<string, number>]>([
    ['over the apartments without an amount, the last taking the remainder', { 1: '4' }, [1, 2, 3, 4], { 1: 400, 2: 200, 3: 200, 4: 200 }],
    ['onto the last apartment when all have one', { 1: '3', 2: '3' }, [1, 2], { 1: 300, 2: 700 }],
    ['in thirds of 10 lei', {}, [1, 2, 3], { 1: 333, 2: 333, 3: 334 }],
  ])('spreads the manual rest %s', (_, manual, ids, expected) => {
    expect(spreadManualRest(ids, manual, 1000)).toEqual(expected);
  });
});
