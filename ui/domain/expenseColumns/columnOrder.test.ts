import { describe, expect, it } from 'vitest';
import { toExpenseCategory } from './expenseCategory';
import { moveColumn, nextDisplayOrder, sortColumns } from './columnOrder';

const column = (id: number, name: string, display_order: number) => toExpenseCategory({ id, name, display_order });

describe('column order', () => {
  it('sorts by display order, ties by name in Romanian order', () => {
    const sorted = sortColumns([column(1, 'Lift', 2), column(2, 'Țarc', 1), column(3, 'Apă', 1), column(4, 'Sală', 1)]);
    expect(sorted.map((c) => c.name)).toEqual(['Apă', 'Sală', 'Țarc', 'Lift']);
  });

  it('moving the third of five up renumbers all and sends only the two that changed', () => {
    const five = [1, 2, 3, 4, 5].map((n) => column(n * 10, `C${n}`, n));
    const moved = moveColumn(five, 30, -1);
    expect(moved?.columns.map((c) => [c.id, c.display_order])).toEqual([[10, 1], [30, 2], [20, 3], [40, 4], [50, 5]]);
    expect(moved?.changes).toEqual([
      { id: 30, display_order: 2 },
      { id: 20, display_order: 3 },
    ]);
  });

  it('renumbers gaps and repeats 1…n, and does nothing at the ends', () => {
    const gappy = sortColumns([column(1, 'A', 0), column(2, 'B', 0), column(3, 'C', 7)]);
    expect(moveColumn(gappy, 3, -1)?.changes).toEqual([
      { id: 1, display_order: 1 },
      { id: 3, display_order: 2 },
      { id: 2, display_order: 3 },
    ]);
    expect(moveColumn(gappy, 1, -1)).toBeNull();
    expect(moveColumn(gappy, 3, 1)).toBeNull();
  });

  it('puts a new column after the last one, or first when there is none', () => {
    expect(nextDisplayOrder(sortColumns([column(1, 'A', 4), column(2, 'B', 9)]))).toBe(10);
    expect(nextDisplayOrder([])).toBe(1);
  });
});
