import { describe, expect, it } from 'vitest';
import { buildBillDataset, isConsumptionUnit, ownerText } from './billDataset';

function bill(overrides: Record<string, unknown> = {}) {
  return {
    id: 1,
    period: { year: 2026, month: 3 },
    apartment: { number: '7', building: ' A1 ', staircase: '2' },
    issue_date: '2026-03-05',
    due_date: '2026-03-25',
    total_amount: '0.10',
    repair_fund: '0.20',
    rolling_fund: '0.00',
    balance_brought_forward: '0',
    penalties: '0',
    total_due: '0.30',
    total_paid: '0',
    ...overrides,
  };
}

describe('buildBillDataset', () => {
  it.each([
    // total_due, expenses, carried, penalties, paid → payable, remaining (bani)
    ['the due total even when the month plus arrears is larger', { total_due: '100', total_amount: '90', repair_fund: '0', balance_brought_forward: '20' }, 10000, 10000],
    ['the due total when it is larger than the parts', { total_due: '150.05', total_amount: '90', repair_fund: '0' }, 15005, 15005],
    ['arrears and penalties already in the total are not added again', { total_due: '130', total_amount: '90', repair_fund: '0', balance_brought_forward: '30', penalties: '10', total_paid: '40' }, 13000, 9000],
    ['a payment beyond the total leaves nothing', { total_paid: '500' }, 30, 0],
    ['decimals that floating point gets wrong stay exact', { total_amount: '0.10', repair_fund: '0.20', total_due: '0.30', total_paid: '0.1' }, 30, 20],
  ])('payable is %s', (_name, overrides, payable, remaining) => {
    const [record] = buildBillDataset([bill(overrides)], []).records;
    expect(record?.payable).toBe(payable);
    expect(record?.remaining).toBe(remaining);
  });

  it('sums categories in line order, counts consumption only, and matches the register by building, staircase and number', () => {
    const lines = [
      { sort_order: 2, category_name: 'Apă rece', amount: '10.10', quantity: '1.500', unit: 'mc' },
      { sort_order: 1, category: { name: 'Salubritate' }, amount: '5', quantity: '3', unit: 'persoane' },
      { sort_order: 3, category_name: 'Apă rece', amount: '0.20', quantity: '0.25', unit: 'MC' },
      { sort_order: 4, category_name: ' ', amount: '1', quantity: '2', unit: 'ap' },
      { category_name: 'Lift', amount: '2', quantity: '4', unit: 'proporțional' },
    ];
    const register = [
      { id: 70, number: '7', staircase: { name: '2', building: { name: 'A1' } }, surface_mp: '54.30', residents: [{ name: 'Ana Pop', is_owner: true }] },
      { id: 71, number: '7', staircase: { name: '3', building: { name: 'A1' } }, residents: [{ name: 'Altcineva', is_owner: true }] },
    ];
    const dataset = buildBillDataset([bill({ line_items: lines })], register);
    const [record] = dataset.records;
    expect(dataset.categories).toEqual(['Lift', 'Salubritate', 'Apă rece', 'Alte cheltuieli']);
    expect(record?.cats).toEqual({ Lift: 200, Salubritate: 500, 'Apă rece': 1030, 'Alte cheltuieli': 100 });
    expect(record?.qty).toEqual({ 'Apă rece': 1750 });
    expect(dataset.units).toEqual({ 'Apă rece': 'mc' });
    expect(record?.apartment_id).toBe(70);
    expect(record?.owner).toBe('Ana Pop');
    expect(record?.surface).toBe(54.3);
    expect([dataset.issueDate, dataset.dueDate]).toEqual(['2026-03-05', '2026-03-25']);
  });

  it('orders records as the house numbers go', () => {
    const numbers = ['10', '2', '3A', '3', '1'];
    const dataset = buildBillDataset(numbers.map((number, id) => bill({ id, apartment: { number, building: 'A', staircase: '1' } })), []);
    expect(dataset.records.map((record) => record.apartment)).toEqual(['1', '2', '3', '3A', '10']);
  });
});

describe('isConsumptionUnit', () => {
  it.each([
    ['mc', true],
    ['kWh', true],
    ['Gcal', true],
    ['persoane', false],
    ['Pers.', false],
    ['mp', false],
    ['cpi', false],
    ['ap', false],
    ['ap.', false],
    ['apartament', false],
    ['proporțional', false],
    ['apometru', true],
    ['', false],
  ])('%s → %s', (unit, expected) => expect(isConsumptionUnit(unit)).toBe(expected));
});

describe('ownerText', () => {
  it.each([
    ['the first two owners still living there', [{ name: 'A', is_owner: true }, { name: 'Chiriaș', is_owner: false }, { first_name: 'B', last_name: 'C', is_owner: true }, { name: 'D', is_owner: true }], 'A, B C'],
    ['skips owners who moved out while one is present', [{ name: 'Fost', is_owner: true, move_out_date: '2025-01-01' }, { name: 'Actual', is_owner: true }], 'Actual'],
    ['the one who left last when all left', [{ name: 'X', is_owner: true, move_out_date: '2024-01-01' }, { name: 'Y', is_owner: true, move_out_date: '2025-06-01' }], 'Y'],
    ['nothing without a named owner', [{ name: '', is_owner: true }, { name: 'Chiriaș' }], ''],
  ])('%s', (_name, residents, expected) => expect(ownerText({ residents })).toBe(expected));
});
