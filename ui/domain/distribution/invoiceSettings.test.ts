import { describe, expect, it } from 'vitest';
import { settingsDiff, settingsValues, toInvoiceSettings, type SettingsValues } from './invoiceSettings';

const period = { year: 2026, month: 11 };
const stored = toInvoiceSettings({ expense_category_id: 3, staircase_ids: [1], excluded_apartment_ids: [7], distribution_months: 1 });
const diff = (change: Partial<SettingsValues>, from = stored) => settingsDiff(from, { ...settingsValues(from, period), ...change }, period);

describe('the invoice settings', () => {
  it('sends nothing when nothing changed', () => {
    expect(diff({})).toEqual({ errors: {}, changes: {} });
  });

  it.each<[string, Partial<SettingsValues>, Record<string, unknown>]>([
    ['the column', { categoryId: 4 }, { expense_category_id: 4 }],
    ['the staircases in another order only', { staircaseIds: [1] }, {}],
    ['a staircase more', { staircaseIds: [1, 2] }, { staircase_ids: [1, 2] }],
    ['the exclusions cleared, with the staircases', { excludedIds: [] }, { staircase_ids: [1], excluded_apartment_ids: null }],
    ['eligible units', { eligibleText: '90' }, { eligible_units: 90 }],
    ['three months from the period', { monthsText: '3' }, { distribution_months: 3, distribution_start_year: 2026, distribution_start_month: 11 }],
    ['a hold date', { holdUntil: '2026-12-31' }, { hold_until: '2026-12-31' }],
  ])('sends only %s', (_, change, changes) => {
    expect(diff(change)).toEqual({ errors: {}, changes });
  });

  it('clears the start when a spread invoice goes back to one month, and sends a moved start alone', () => {
    const spread = toInvoiceSettings({ distribution_months: 3, distribution_start_year: 2026, distribution_start_month: 10 });
    expect(diff({ monthsText: '1' }, spread).changes).toEqual({ distribution_months: 1, distribution_start_year: null, distribution_start_month: null });
    expect(diff({ startMonth: 12 }, spread).changes).toEqual({ distribution_start_year: 2026, distribution_start_month: 12 });
  });

  it.each<[Partial<SettingsValues>, string, string]>([
    [{ eligibleText: '0' }, 'eligibleText', 'Unitățile eligibile sunt un număr întreg, cel puțin 1 (sau lasă gol).'],
    [{ eligibleText: '2,5' }, 'eligibleText', 'Unitățile eligibile sunt un număr întreg, cel puțin 1 (sau lasă gol).'],
    [{ monthsText: '61' }, 'monthsText', 'Numărul de luni e între 1 și 60.'],
    [{ monthsText: '' }, 'monthsText', 'Numărul de luni e între 1 și 60.'],
  ])('refuses %o', (change, field, message) => {
    expect(diff(change).errors).toEqual({ [field]: message });
  });
});
