import { describe, expect, it } from 'vitest';
import { checkSlices, defaultSlices, sliceAmounts, slicePayloads, type Slice } from './splitSlices';

const slice = (percentText: string, area = 'association', categoryId: number | null = 3): Slice => ({ categoryId, area, percentText });

describe('splitting an invoice into columns', () => {
  it.each([
    [10000, [33.33, 33.33, 33.34], [3333, 3333, 3334]],
    [1000, [33.33, 33.33, 33.34], [333, 333, 334]],
    [105600, [20, 80], [21120, 84480]],
    [1001, [50, 50], [501, 500]],
  ])('splits %i bani by %j into %j, the last slice taking the rounding', (amount, percents, expected) => {
    expect(sliceAmounts(amount, percents)).toEqual(expected);
    expect(expected.reduce((a, b) => a + b, 0)).toBe(amount);
  });

  it.each<[string, number, Slice[], string | null]>([
    ['nothing left', 0, defaultSlices(3), 'Nu a rămas nimic de împărțit: factura e deja acoperită de linii.'],
    ['a slice without column', 100, [slice('50'), slice('50', 'association', null)], 'Alege coloana fiecărei felii.'],
    ['a slice without percent', 100, [slice('100'), slice('')], 'Fiecare felie are nevoie de un procent.'],
    ['percents short of 100', 100, [slice('33,33'), slice('33,33'), slice('33,33')], 'Procentele trebuie să dea 100 (acum 99,99).'],
    ['percents that close', 100, [slice('33,33'), slice('33,33'), slice('33,34')], null],
  ])('checks %s', (_, amount, slices, message) => {
    expect(checkSlices(amount, slices)).toBe(message);
  });

  it('sends each slice on its column method and area', () => {
    expect(slicePayloads(10000, [slice('40', 'staircase:7'), slice('60', 'group:2', 4)], (id) => (id === 4 ? 'per_quota' : 'per_person'))).toEqual([
      { category_id: 3, amount: 40, scope_type: 'staircase', scope_id: 7, method: 'per_person' },
      { category_id: 4, amount: 60, scope_type: 'group', scope_id: 2, method: 'per_quota' },
    ]);
  });
});
