import { ApiClient } from '../../core/ApiClient';
import { toExpenseCategory, type ExpenseCategory } from './expenseCategory';

export const CATEGORY_NAME_MAX = 255;
export const CATEGORY_METHODS = ['per_apartment', 'per_person', 'per_quota', 'per_shares', 'per_consumption', 'per_meter_count', 'per_parameter', 'manual'] as const;

export interface NewCategoryValues {
  name: string;
  method: string;
  utilityTypeId: string;
}

export const EMPTY_NEW_CATEGORY: NewCategoryValues = { name: '', method: 'per_apartment', utilityTypeId: '' };

/** Methods that read a meter cannot work without its type. */
export function readsMeters(method: string): boolean {
  return method === 'per_consumption' || method === 'per_meter_count';
}

export function validateNewCategory(values: NewCategoryValues): Partial<Record<keyof NewCategoryValues, string>> {
  const errors: Partial<Record<keyof NewCategoryValues, string>> = {};
  const name = values.name.trim();
  if (name === '') errors.name = 'Scrie numele categoriei.';
  else if (name.length > CATEGORY_NAME_MAX) errors.name = 'Numele categoriei are cel mult 255 de caractere.';
  if (readsMeters(values.method) && values.utilityTypeId === '')
    errors.utilityTypeId = 'Alege tipul de contor — fără el, repartizarea pe consum sau pe număr de contoare nu are ce citi.';
  return errors;
}

export async function createCategory(values: NewCategoryValues): Promise<ExpenseCategory> {
  const created = await ApiClient.post<Record<string, unknown>>('/expense-categories', {
    name: values.name.trim(),
    distribution_method: values.method,
    utility_type_id: readsMeters(values.method) && values.utilityTypeId !== '' ? Number(values.utilityTypeId) : null,
    is_active: true,
  });
  return toExpenseCategory(created);
}
