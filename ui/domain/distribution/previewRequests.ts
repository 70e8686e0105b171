import type { Period } from '../../core/WorkPeriod';
import { isMethodKey, toLei, type DistributionLine, type MonthExpense } from './distributionTypes';

export type PreviewRequest = Record<string, unknown>;

export function linePreviewRequest(line: Omit<DistributionLine, 'id' | 'category_name' | 'description'>, period: Period): PreviewRequest {
  const request: PreviewRequest = {
    category_id: line.category_id,
    amount: toLei(line.amount),
    scope_type: line.scope_type,
    scope_id: line.scope_id,
    method: line.method,
    parameter_key: line.parameter_key,
    utility_type_id: line.utility_type_id,
    manual_amounts: Object.fromEntries(Object.entries(line.manual_amounts).map(([id, bani]) => [id, toLei(bani)])),
    period_year: period.year,
    period_month: period.month,
  };
  if (line.scope_apartment_ids.length > 0) request.scope_apartment_ids = line.scope_apartment_ids;
  return request;
}

/**
 * The preview calls of one invoice, or null when the service cannot preview it (no column, a method it does
 * not know, lines mode without lines). A whole-invoice preview names the invoice, so that the service applies
 * the invoice's own staircases, exclusions and units as the month's distribution will.
 */
export function expensePreviewRequests(expense: MonthExpense, period: Period): PreviewRequest[] | null {
  if (expense.mode === 'lines') {
    if (expense.lines.length === 0 || expense.lines.some((line) => !isMethodKey(line.method) || line.category_id === null)) return null;
    return expense.lines.map((line) => linePreviewRequest(line, period));
  }
  if (expense.category_id === null || !isMethodKey(expense.category_method)) return null;
  return [
    {
      category_id: expense.category_id,
      amount: toLei(expense.monthly_amount),
      scope_type: 'association',
      method: expense.category_method,
      period_year: period.year,
      period_month: period.month,
      provider_invoice_id: expense.id,
    },
  ];
}
