import { ApiClient } from '../../core/ApiClient';
import { apiRequest } from '../../core/apiRequest';
import type { Period } from '../../core/WorkPeriod';
import { compareExpenses, toMonthExpense, type MonthExpense } from './distributionTypes';
import type { PreviewRequest } from './previewRequests';
import { aggregateSpread, type PreviewAnswer, type Spread } from './spread';

export async function loadMonthExpenses(period: Period, signal?: AbortSignal): Promise<MonthExpense[]> {
  const rows = await ApiClient.get<unknown>('/distribution/overview', { year: period.year, month: period.month }, signal);
  return (Array.isArray(rows) ? rows : []).map((row) => toMonthExpense(row as Record<string, unknown>)).sort(compareExpenses);
}

export function previewLine(request: PreviewRequest): Promise<PreviewAnswer> {
  return apiRequest<PreviewAnswer>('/distribution-lines/preview', { method: 'POST', body: request, computesOnly: true });
}

/** The requests go one after another; their answers make one spread. */
export async function previewSpread(requests: readonly PreviewRequest[]): Promise<Spread> {
  const answers: PreviewAnswer[] = [];
  for (const request of requests) answers.push(await previewLine(request));
  return aggregateSpread(answers);
}

export async function addLine(invoiceId: number, payload: Record<string, unknown>): Promise<void> {
  await ApiClient.post(`/provider-invoices/${invoiceId}/distribution-lines`, payload);
}

export async function saveLine(lineId: number, payload: Record<string, unknown>): Promise<void> {
  await ApiClient.put(`/distribution-lines/${lineId}`, payload);
}

export async function deleteLine(lineId: number): Promise<void> {
  await ApiClient.delete(`/distribution-lines/${lineId}`);
}

/** The method belongs to the column: every invoice on it without lines of its own follows. */
export async function setColumnMethod(columnId: number, method: string): Promise<void> {
  await ApiClient.put(`/expense-categories/${columnId}`, { distribution_method: method });
}
