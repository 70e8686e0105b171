import { describe, expect, it } from 'vitest';
import type { BillDataset, BillRecord } from './billDataset';
import { groupCaption } from './buildBillsPdf';
import { columnCatalogue } from './pdfColumns';
import { dropEmptyColumns, groupRecords, selectRecords, sortRecords } from './selectRecords';

function record(apartment: string, staircase: string, payable: number, remaining: number, owner = ''): BillRecord {
  return { apartment, staircase, building: 'A1', owner, payable, remaining, repairFund: 0, rollingFund: 0, monthTotal: 0, cats: {}, qty: {} } as unknown as BillRecord;
}

const records = [record('10', '2', 500, 0, 'Zamfir'), record('2', '1', 0, 0, 'Ana'), record('3', '', 700, 300, 'Ștefan'), record('1', '10', 700, 1, 'Bogdan')];
const month = { records, categories: [] } as unknown as BillDataset;

describe('selectRecords', () => {
  it.each([
    [{ hideZero: false, onlyDebt: false }, ['10', '2', '3', '1']],
    [{ hideZero: true, onlyDebt: false }, ['10', '3', '1']],
    [{ hideZero: false, onlyDebt: true }, ['3', '1']],
  ])('keeps by %o', (options, kept) => expect(selectRecords(month, options).map((r) => r.apartment)).toEqual(kept));
});

describe('sortRecords', () => {
  it.each([
    ['apartment', false, ['1', '2', '3', '10']],
    ['owner', false, ['2', '1', '3', '10']],
    ['total', false, ['2', '10', '1', '3']],
    ['remaining', true, ['3', '1', '10', '2']],
  ] as const)('by %s (descending %s)', (sort, sortDesc, order) => {
    expect(sortRecords(records, { sort, sortDesc }).map((r) => r.apartment)).toEqual(order);
  });
});

describe('groupRecords', () => {
  it('orders staircases numerically and puts a building without staircases after them', () => {
    const groups = groupRecords(sortRecords(records, { sort: 'apartment', sortDesc: false }), 'staircase');
    expect(groups.map((group) => group.title)).toEqual(['Scara 1', 'Scara 2', 'Scara 10', 'Bloc A1']);
    expect(groups.slice(3).map((group) => groupCaption(group, 'staircase'))).toEqual(['Bloc A1']);
    expect(groupRecords([{ ...record('4', '', 0, 0), building: '' }], 'staircase').map((group) => group.title)).toEqual(['Fără scara']);
    expect(groupRecords(records, 'building').map((group) => [group.title, group.records.length])).toEqual([['Bloc A1', 4]]);
    expect(groupRecords([], 'none')).toEqual([]);
  });

  it.each([
    ['Bl. A1', 'Bl. A1 · Scara 2'],
    ['A1', 'Bloc A1 · Scara 2'],
    ['bloc 4', 'bloc 4 · Scara 2'],
    ['', 'Scara 2'],
  ])('captions a staircase page of building %j as %j', (building, caption) => {
    expect(groupCaption({ key: '2', title: 'Scara 2', records: [{ ...record('1', '2', 0, 0), building }] }, 'staircase')).toBe(caption);
  });
});

describe('dropEmptyColumns', () => {
  it('drops money columns that are zero everywhere but keeps the month total, the amount due and the text columns', () => {
    const catalogue = columnCatalogue(month);
    const columns = ['apartment', 'repairFund', 'monthTotal', 'totalDue', 'remaining'].map((key) => catalogue.get(key)).filter((c) => c !== undefined);
    const zero = records.map((r) => ({ ...r, payable: 0, remaining: 0 }));
    expect(dropEmptyColumns(columns, zero).map((column) => column.key)).toEqual(['apartment', 'monthTotal', 'totalDue']);
    expect(dropEmptyColumns(columns, records).map((column) => column.key)).toEqual(['apartment', 'monthTotal', 'totalDue', 'remaining']);
  });
});
