import { describe, expect, it } from 'vitest';
import type { Unit } from '../apartments/apartmentTypes';
import type { DistributionLine, MonthExpense } from '../distribution/distributionTypes';
import type { ExpenseCategory } from '../expenseColumns/expenseCategory';
import { assemblePreview, filterPreviewRows, fundOf, isDeleteConfirmation, lineHasProblem, simulationItems, type LineOutcome } from './billPreview';
import { monthExpense } from '../distribution/testing/monthExpense';

const period = { year: 2026, month: 1 };

const invoice = (id: number, change: Partial<MonthExpense> = {}) =>
  monthExpense(id, { issue_date: '2026-01-05', monthly_amount: 30000, amount_total: 30000, distributed: 30000, ...change });

function line(change: Partial<DistributionLine>): DistributionLine {
  return {
    id: 1,
    category_id: 2,
    category_name: 'Fond de reparații 2024',
    amount: 10000,
    scope_type: 'association',
    scope_id: null,
    scope_apartment_ids: [],
    method: 'per_quota',
    parameter_key: null,
    utility_type_id: null,
    manual_amounts: {},
    description: null,
    ...change,
  };
}

const column = (id: number, name: string, method: string) => ({ id, name, distribution_method: method }) as ExpenseCategory;
const columns = [column(1, 'Apă rece', 'per_consumption'), column(2, 'Fond de reparații 2024', 'per_quota'), column(3, 'Fond rulment', 'per_apartment')];
const unit = (id: number, number: string): Unit => ({ id, number, building: { id: 1, name: 'M5' }, staircase: { id: 1, name: 'A' } });
const units = [unit(10, '10'), unit(2, '2'), unit(3, '3')];

describe('the fund of a column', () => {
  it.each([
    ['Fond de reparații 2024', 'repair'],
    ['FOND REPARATII', 'repair'],
    ['Fond rulment', 'rolling'],
    ['Fond de rulment scara B', 'rolling'],
    ['Apă rece', 'expense'],
    ['Fondul de salarii', 'expense'],
  ])('%s → %s', (name, fund) => {
    expect(fundOf(name)).toBe(fund);
  });
});

describe('the simulation items of a month', () => {
  it('takes one item per own line, one per invoice by its column, and skips invoices without a column', () => {
    const items = simulationItems(
      [
        invoice(1, { category_method: 'per_person' }),
        invoice(2, { mode: 'lines', lines: [line({ scope_type: 'staircase', scope_id: 4 }), line({ category_id: null, category_name: '', method: 'manual', manual_amounts: { 3: 1250 } })] }),
        invoice(3, { category_id: null }),
        invoice(4, { category_id: 9, category_name: 'Gunoi', category_method: null }),
      ],
      columns,
      period,
    );
    expect(items.map((item) => [item.label, item.fund, item.method])).toEqual([
      // The column's current method wins over the one the overview was read with.
      ['Apă rece', 'expense', 'per_consumption'],
      ['Fond de reparații 2024', 'repair', 'per_quota'],
      ['Apă rece', 'expense', 'manual'],
      ['Gunoi', 'expense', 'per_apartment'],
    ]);
    expect(items[0]?.body).toEqual({
      category_id: 1,
      amount: 300,
      scope_type: 'association',
      method: 'per_consumption',
      provider_invoice_id: 1,
      period_year: 2026,
      period_month: 1,
    });
    expect(items[1]?.body).toEqual({ category_id: 2, amount: 100, scope_type: 'staircase', scope_id: 4, method: 'per_quota', period_year: 2026, period_month: 1 });
    expect(items[2]?.body.manual_amounts).toEqual({ 3: 12.5 });
  });
});

describe('the assembled preview', () => {
  const items = simulationItems(
    [invoice(1), invoice(2, { category_id: 2, category_name: 'Fond de reparații 2024' }), invoice(3, { category_id: 3, category_name: 'Fond rulment' })],
    columns,
    period,
  );
  const sumOf = (amounts: [number, number][]) => amounts.reduce((sum, [, amount]) => sum + amount, 0);
  const answer = (amounts: [number, number][], extra: Record<string, unknown> = {}): LineOutcome => ({
    answer: { amounts: amounts.map(([apartment_id, amount]) => ({ apartment_id, amount })), allocated_amount: sumOf(amounts), total_amount: sumOf(amounts), ...extra },
  });

  it('adds each line by its fund, carries last month’s arrears by number and keeps penalties out of the total', () => {
    const preview = assemblePreview({
      period,
      items,
      outcomes: [
        answer([[2, 0.1], [10, 0.2]], { total_amount: 300, unallocated_amount: 299.7, is_estimate: true }),
        answer([[2, 0.7], [3, 50]]),
        answer([[2, 0.2]]),
      ],
      apartments: units,
      previousBills: [
        { apartment: { number: ' 2 ' }, amount_to_pay: 40.1 },
        { apartment_id: 3, apartment: { number: '3' }, amount_to_pay: -15 },
        { apartment_id: 99, apartment: { number: '99' }, amount_to_pay: 12 },
        { apartment: null, amount_to_pay: 5 },
        { apartment: { number: '' }, amount_to_pay: 0 },
      ],
      penalties: [
        { apartment_id: 2, amount: 1.1 },
        { apartment_id: 2, amount: 2.2 },
      ],
    });
    expect(preview.rows.map((row) => [row.number, row.expenses, row.repair, row.rolling, row.carried, row.penalties, row.total])).toEqual([
      ['2', 10, 70, 20, 4010, 330, 4110],
      ['3', 0, 5000, 0, 0, 0, 5000],
      ['10', 20, 0, 0, 0, 0, 20],
    ]);
    expect(preview.totals).toEqual({ expenses: 30, repair: 5070, rolling: 20, carried: 4010, penalties: 330, total: 9130, unallocated: 29970 });
    expect(preview.unmatchedArrears).toBe(1);
    expect(preview.estimate).toBe(true);
    expect(preview.lines.map((item) => item.label)).toEqual(['Apă rece', 'Fond de reparații 2024', 'Fond rulment']);
  });

  it('matches arrears by apartment id, since numbers repeat across staircases, and by number only when it is unique', () => {
    const twins = [...units, { id: 11, number: '10', staircase: { id: 2, name: 'B' } }];
    const preview = assemblePreview({
      period,
      items: items.slice(0, 1),
      outcomes: [answer([[10, 1], [11, 1], [2, 1]])],
      apartments: twins,
      previousBills: [
        { apartment_id: 10, apartment: { id: 10, number: '10' }, amount_to_pay: 7 },
        { apartment: { number: '10' }, amount_to_pay: 9 },
        { apartment: { number: '2' }, amount_to_pay: 4 },
      ],
      penalties: [],
    });
    expect(preview.rows.map((row) => [row.apartmentId, row.carried])).toEqual([
      [2, 400],
      [10, 700],
      [11, 0],
    ]);
    expect(preview.unmatchedArrears).toBe(1);
  });

  it('shows a failed line as wholly unallocated and still builds the rest', () => {
    const preview = assemblePreview({
      period,
      items,
      outcomes: [{ error: 'Lipsește tipul de contor.' }, answer([[3, 300]]), answer([[3, 300]])],
      apartments: units,
      previousBills: null,
      penalties: null,
    });
    const failed = preview.lines.find((item) => item.error !== null);
    expect(failed).toMatchObject({ label: 'Apă rece', allocated: 0, unallocated: 30000, error: 'Lipsește tipul de contor.' });
    expect(failed && lineHasProblem(failed)).toBe(true);
    expect(preview.rows).toHaveLength(1);
    expect(preview.rows[0]).toMatchObject({ number: '3', repair: 30000, rolling: 30000, carried: 0, total: 60000 });
  });

  it('marks an apartment missing from the register and filters rows by number, building and staircase', () => {
    const preview = assemblePreview({ period, items: items.slice(0, 1), outcomes: [answer([[77, 1], [2, 1]])], apartments: units, previousBills: [], penalties: [] });
    expect(preview.rows.map((row) => [row.number, row.building])).toEqual([
      ['2', 'M5'],
      ['—', '—'],
    ]);
    expect(filterPreviewRows(preview.rows, 'm5 a').map((row) => row.number)).toEqual(['2']);
    expect(filterPreviewRows(preview.rows, '  ')).toHaveLength(2);
  });
});

describe('the typed confirmation of a deletion', () => {
  it.each([
    ['șterge', true],
    ['sterge', true],
    ['Sterge', true],
    ['  ȘTERGE ', true],
    ['şterge', true],
    ['sterg', false],
    ['', false],
  ])('%j → %s', (typed, accepted) => {
    expect(isDeleteConfirmation(typed)).toBe(accepted);
  });
});
