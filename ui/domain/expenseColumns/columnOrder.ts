import type { ExpenseCategory } from './expenseCategory';

const collator = new Intl.Collator('ro', { numeric: true });

/** The payment list's order: `display_order`, ties by name. */
export function sortColumns(columns: readonly ExpenseCategory[]): ExpenseCategory[] {
  return [...columns].sort((a, b) => a.display_order - b.display_order || collator.compare(a.name, b.name));
}

export interface OrderChange {
  id: number;
  display_order: number;
}

/**
 * Moves one column a place up (-1) or down (+1) in the whole sorted list and numbers all columns 1…n; only the
 * columns whose number changed need to be sent. Null when the column is already at that end.
 */
export function moveColumn(
  sorted: readonly ExpenseCategory[],
  id: number,
  step: -1 | 1,
): { columns: ExpenseCategory[]; changes: OrderChange[] } | null {
  const from = sorted.findIndex((column) => column.id === id);
  const to = from + step;
  if (from < 0 || to < 0 || to >= sorted.length) return null;
  const moved = [...sorted];
  const [column] = moved.splice(from, 1);
  if (!column) return null;
  moved.splice(to, 0, column);
  const changes: OrderChange[] = [];
  const columns = moved.map((item, index) => {
    const order = index + 1;
    if (item.display_order === order) return item;
    changes.push({ id: item.id, display_order: order });
    return { ...item, display_order: order };
  });
  return { columns, changes };
}

/** A new column goes after the last one. */
export function nextDisplayOrder(sorted: readonly ExpenseCategory[]): number {
  const last = sorted.at(-1);
  return last ? last.display_order + 1 : 1;
}
