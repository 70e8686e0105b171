import { categoryNature, categorySearchText, type CategoryNature, type ExpenseCategory } from '../../../domain/expenseColumns/expenseCategory';
import { foldText } from '../../../core/text';

export interface ColumnRow {
  column: ExpenseCategory;
  /** Place on the payment list, from 1, counted over all columns. */
  position: number;
  nature: CategoryNature;
  search: string;
}

export function toColumnRows(sorted: readonly ExpenseCategory[]): ColumnRow[] {
  return sorted.map((column, index) => ({
    column,
    position: index + 1,
    nature: categoryNature(column.name),
    search: categorySearchText(column),
  }));
}

export interface ColumnFilters {
  search: string;
  showHidden: boolean;
}

export const NO_FILTERS: ColumnFilters = { search: '', showHidden: true };

export function activeFilterCount(filters: ColumnFilters): number {
  return (filters.search.trim() === '' ? 0 : 1) + (filters.showHidden ? 0 : 1);
}

export function filterRows(rows: readonly ColumnRow[], filters: ColumnFilters): ColumnRow[] {
  const needle = foldText(filters.search.trim());
  return rows.filter((row) => (filters.showHidden || row.column.is_active) && (needle === '' || row.search.includes(needle)));
}

export function columnCounts(rows: readonly ColumnRow[]): { active: number; funds: number } {
  return {
    active: rows.filter((row) => row.column.is_active).length,
    funds: rows.filter((row) => row.nature !== 'Cheltuială').length,
  };
}
