import { describe, expect, it } from 'vitest';
import { checklistSteps, type ChecklistInputs } from './checklist';
import { readAdminDashboard } from './dashboardRead';

const period = { year: 2026, month: 3 };
const base: ChecklistInputs = {
  period,
  readings: { state: 'done', value: { submitted: 10, total_with_meters: 10 } },
  invoices: { state: 'done', value: [{ remainingBani: 0 }, { remainingBani: 0 }] },
  generation: { state: 'done', value: { count: 12, sent: 12 } },
  actions: [],
  accounting: false,
};
const steps = (change: Partial<ChecklistInputs>) => Object.fromEntries(checklistSteps({ ...base, ...change }).map((step) => [step.id, [step.done, step.detail]]));

describe('the month-closing checklist', () => {
  it('is all done for a finished month and links every step with the period', () => {
    const list = checklistSteps(base);
    expect(list.every((step) => step.done)).toBe(true);
    expect(list.map((step) => step.href)).toEqual([
      '/admin/bulk-readings?year=2026&month=3',
      '/admin/providers?year=2026&month=3',
      '/admin/distribution?year=2026&month=3',
      '/admin/generate-bills?year=2026&month=3',
      '/admin/generate-bills?year=2026&month=3',
      '/admin/reconciliation',
    ]);
  });

  it.each<[string, Partial<ChecklistInputs>, Record<string, [boolean, string]>]>([
    [
      'pending calls',
      { readings: { state: 'pending' }, invoices: { state: 'pending' }, generation: { state: 'pending' } },
      { readings: [false, '…'], invoices: [false, '…'], distribution: [false, '…'], generation: [false, '…'], sent: [false, '…'] },
    ],
    [
      'failed calls',
      { readings: { state: 'failed' }, invoices: { state: 'failed' }, generation: { state: 'failed' } },
      { readings: [false, 'Nu am putut verifica'], invoices: [false, 'Nu am putut verifica'], distribution: [false, 'Nu am putut verifica'], sent: [false, 'Nu am putut verifica'] },
    ],
    [
      'an empty month',
      { readings: { state: 'done', value: { submitted: 0, total_with_meters: 0 } }, invoices: { state: 'done', value: [] }, generation: { state: 'done', value: { count: 0, sent: 0 } } },
      {
        readings: [true, 'Niciun contor de citit'],
        invoices: [false, 'Nicio factură pe luna asta'],
        distribution: [false, 'Nicio sumă rămasă'],
        generation: [false, 'Încă negenerate'],
        sent: [false, 'După generarea listelor'],
      },
    ],
    [
      'a month half way',
      {
        readings: { state: 'done', value: { submitted: 7, total_with_meters: 9 } },
        invoices: { state: 'done', value: [{ remainingBani: 0 }, { remainingBani: -1 }, { remainingBani: 250 }] },
        generation: { state: 'done', value: { count: 12, sent: 3 } },
      },
      { readings: [false, '7 din 9'], invoices: [true, '3 facturi'], distribution: [false, '2 cu diferență'], generation: [true, '12 liste'], sent: [false, '3 din 12 trimise'] },
    ],
    ['one invoice', { invoices: { state: 'done', value: [{ remainingBani: 0 }] } }, { invoices: [true, '1 factură'], distribution: [true, 'Nicio sumă rămasă'] }],
  ])('%s', (_name, change, expected) => {
    expect(steps(change)).toMatchObject(expected);
  });

  it('follows the service actions for the bank and, with accounting on, the closing of the month', () => {
    const actions = readAdminDashboard({ actions: [{ key: 'unreconciled_transactions', title: '3 încasări nepotrivite' }, { key: 'period_not_closed' }] }).actions;
    expect(steps({ actions, accounting: true })).toMatchObject({ reconciliation: [false, '3 încasări nepotrivite'], closing: [false, 'Perioada e deschisă'] });
    expect(steps({ accounting: true })).toMatchObject({ reconciliation: [true, 'Nicio încasare bancară nepotrivită'], closing: [true, 'Nu mai așteaptă închidere'] });
    expect(checklistSteps({ ...base, accounting: true }).at(-1)?.href).toBe('/accounting/periods?year=2026');
    expect(steps({})).not.toHaveProperty('closing');
  });
});
