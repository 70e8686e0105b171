import { foldText } from '../../../core/text';
import { isZeroBani, methodLabel, type MonthExpense } from '../../../domain/distribution/distributionTypes';
import { lineAreaLabel } from '../../../domain/distribution/lineLabels';
import { expenseGap, linesMethodSummary, type PreviewState, type StateFilter } from '../../../domain/distribution/monthFigures';
import type { ReferenceData } from '../../../domain/distribution/referenceData';

export interface ExpenseRow {
  expense: MonthExpense;
  preview: PreviewState | undefined;
  gap: number;
  method: string;
  areas: string;
  search: string;
}

export function toExpenseRows(expenses: readonly MonthExpense[], previews: ReadonlyMap<number, PreviewState>, data: ReferenceData | null): ExpenseRow[] {
  return expenses.map((expense) => {
    const preview = previews.get(expense.id);
    const lines = expense.mode === 'lines' ? expense.lines : [];
    const method = lines.length > 0 ? linesMethodSummary(lines.map((line) => line.method), methodLabel) : methodLabel(expense.category_method);
    const areas = [...new Set(lines.map((line) => lineAreaLabel(line, data)))].join(' · ');
    return {
      expense,
      preview,
      gap: expenseGap(expense, preview),
      method,
      areas,
      search: foldText([expense.category_name, expense.provider_name, expense.invoice_number, ...expense.lines.map((line) => line.category_name)].join(' ')),
    };
  });
}

export interface ExpenseFilters {
  search: string;
  state: StateFilter;
}

export const NO_FILTERS: ExpenseFilters = { search: '', state: 'all' };

export function filterRows(rows: readonly ExpenseRow[], filters: ExpenseFilters): ExpenseRow[] {
  const words = foldText(filters.search).split(/\s+/).filter(Boolean);
  return rows.filter((row) => {
    if (filters.state === 'gap' && isZeroBani(row.gap)) return false;
    if (filters.state === 'closed' && !isZeroBani(row.gap)) return false;
    return words.every((word) => row.search.includes(word));
  });
}
