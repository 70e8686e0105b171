import { describe, expect, it } from 'vitest';
import { nextSort, sortRows, type SortValue } from './sortRows';

type Row = { id: string; value: SortValue };
const rows = (values: SortValue[]): Row[] => values.map((value, i) => ({ id: `r${i}`, value }));
const sortedValues = (values: SortValue[], dir: 'asc' | 'desc') => sortRows(rows(values), (row) => row.value, dir).map((row) => row.value);

describe('sortRows', () => {
  it.each([
    { name: 'numbers numerically', values: [10, 2, -1, 2.5], asc: [-1, 2, 2.5, 10] },
    { name: 'booleans false first', values: [true, false, true], asc: [false, true, true] },
    { name: 'texts with numeric collation', values: ['Ap. 10', 'Ap. 2', 'Ap. 1'], asc: ['Ap. 1', 'Ap. 2', 'Ap. 10'] },
    {
      name: 'Romanian letters after their base letter',
      values: ['Țepeș', 'Ștefan', 'Tudor', 'Suciu', 'Ăla', 'Ana', 'Bucur'],
      asc: ['Ana', 'Ăla', 'Bucur', 'Suciu', 'Ștefan', 'Tudor', 'Țepeș'],
    },
    { name: 'numbers and texts mixed as text', values: ['10', 9, 'b'], asc: [9, '10', 'b'] },
    { name: 'dates by time', values: [new Date(2025, 1, 1), new Date(2024, 11, 31)], asc: [new Date(2024, 11, 31), new Date(2025, 1, 1)] },
  ])('orders $name', ({ values, asc }) => {
    expect(sortedValues(values, 'asc')).toEqual(asc);
    expect(sortedValues(values, 'desc')).toEqual([...asc].reverse());
  });

  it.each(['asc', 'desc'] as const)('puts empty values last, in their given order, when sorting %s', (dir) => {
    const result = sortRows(rows([null, 3, '', 1, undefined, 2]), (row) => row.value, dir).map((row) => row.id);
    expect(result.slice(3)).toEqual(['r0', 'r2', 'r4']);
    expect(result.slice(0, 3)).toEqual(dir === 'asc' ? ['r3', 'r5', 'r1'] : ['r1', 'r5', 'r3']);
  });

  it('ignores case and foreign accents, then breaks ties by tieBreak and finally by the given order', () => {
    const data = [
      { id: 'a', value: 'élan', rank: 2 },
      { id: 'b', value: 'Elan', rank: 1 },
      { id: 'c', value: 'ELAN', rank: 1 },
    ];
    expect(sortRows(data, (row) => row.value, 'asc').map((row) => row.id)).toEqual(['a', 'b', 'c']);
    const byRank = sortRows(data, (row) => row.value, 'desc', (x, y) => x.rank - y.rank);
    expect(byRank.map((row) => row.id)).toEqual(['b', 'c', 'a']);
  });
});

describe('nextSort', () => {
  it.each([
    { current: null, descendingFirst: false, removable: true, next: { key: 'k', dir: 'asc' } },
    { current: { key: 'other', dir: 'desc' }, descendingFirst: false, removable: true, next: { key: 'k', dir: 'asc' } },
    { current: { key: 'k', dir: 'asc' }, descendingFirst: false, removable: true, next: { key: 'k', dir: 'desc' } },
    { current: { key: 'k', dir: 'desc' }, descendingFirst: false, removable: true, next: null },
    { current: { key: 'k', dir: 'desc' }, descendingFirst: false, removable: false, next: { key: 'k', dir: 'asc' } },
    { current: null, descendingFirst: true, removable: true, next: { key: 'k', dir: 'desc' } },
    { current: { key: 'k', dir: 'desc' }, descendingFirst: true, removable: true, next: { key: 'k', dir: 'asc' } },
    { current: { key: 'k', dir: 'asc' }, descendingFirst: true, removable: true, next: null },
  ] as const)('from $current (descendingFirst $descendingFirst, removable $removable) goes to $next', (c) => {
    expect(nextSort(c.current, 'k', c.descendingFirst, c.removable)).toEqual(c.next);
  });
});
