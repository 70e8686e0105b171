import { ApiClient } from '../../core/ApiClient';
import { readAll } from '../../core/readList';
import { toExpenseCategory, type ExpenseCategory, type UtilityType } from './expenseCategory';
import type { OrderChange } from './columnOrder';

export async function loadColumns(signal?: AbortSignal): Promise<ExpenseCategory[]> {
  const rows = await readAll<Record<string, unknown>>('/expense-categories', {}, signal ? { signal } : {});
  return rows.map(toExpenseCategory);
}

/** A failure counts as no meter types: the form then only offers "Fără contor". */
export async function loadUtilityTypes(): Promise<UtilityType[]> {
  try {
    const types = await readAll<UtilityType>('/utility-types');
    return types.map((type) => ({ id: type.id, name: type.name, unit: type.unit ?? null }));
  } catch {
    return [];
  }
}

export async function createColumn(payload: Record<string, unknown>, displayOrder: number): Promise<void> {
  await ApiClient.post('/expense-categories', { ...payload, display_order: displayOrder });
}

export async function saveColumn(id: number, payload: Record<string, unknown>): Promise<void> {
  await ApiClient.put(`/expense-categories/${id}`, payload);
}

/** One after another, so a failure leaves the order as far as it got and no later request races it. */
export async function saveOrder(changes: readonly OrderChange[]): Promise<void> {
  for (const change of changes) await ApiClient.put(`/expense-categories/${change.id}`, { display_order: change.display_order });
}

export async function setColumnShown(id: number, shown: boolean): Promise<void> {
  await ApiClient.put(`/expense-categories/${id}`, { is_active: shown });
}

/** The service only deactivates the column: payment lists already generated keep it. */
export async function removeColumn(id: number): Promise<void> {
  await ApiClient.delete(`/expense-categories/${id}`);
}
