import { ApiClient } from '../../core/ApiClient';
import type { Period } from '../../core/WorkPeriod';
import { remainingBani } from '../bills/generationTypes';
import { loadReadingsProgress } from '../bills/billCalls';
import { readCashflow, readDebtors, readExpenses, type Cashflow, type DebtorAnalysis, type ExpenseAnalysis } from './analysesRead';
import { count, record, readAdminDashboard, type AdminDashboard } from './dashboardRead';
import { readApartmentHistory, readResidentDashboard, type ApartmentHistory, type ResidentDashboard } from './residentRead';

const YEAR = 12;

/** "fresh" asks the service to recompute instead of answering from its cache. */
export function loadAdminDashboard(fresh: boolean, signal?: AbortSignal): Promise<AdminDashboard> {
  return ApiClient.get<unknown>('/dashboard/admin', fresh ? { fresh: 1 } : undefined, signal).then(readAdminDashboard);
}

export function loadResidentDashboard(apartmentId: string | null, signal?: AbortSignal): Promise<ResidentDashboard> {
  return ApiClient.get<unknown>('/dashboard', apartmentId ? { apartment_id: apartmentId } : undefined, signal).then(readResidentDashboard);
}

export function loadCashflow(signal?: AbortSignal): Promise<Cashflow> {
  return ApiClient.get<unknown>('/analytics/cashflow', { months: YEAR }, signal).then(readCashflow);
}

export function loadExpenseAnalysis(signal?: AbortSignal): Promise<ExpenseAnalysis> {
  return ApiClient.get<unknown>('/analytics/expenses', undefined, signal).then((raw) => readExpenses(raw));
}

export function loadDebtorAnalysis(signal?: AbortSignal): Promise<DebtorAnalysis> {
  return ApiClient.get<unknown>('/analytics/debtors', { months: YEAR }, signal).then(readDebtors);
}

export function loadApartmentHistory(apartmentId: string, signal?: AbortSignal): Promise<ApartmentHistory> {
  return ApiClient.get<unknown>(`/analytics/apartment/${encodeURIComponent(apartmentId)}`, { months: YEAR }, signal).then(readApartmentHistory);
}

export { loadReadingsProgress };

/** The month's invoices, only as far as the checklist needs them: what is left to distribute. */
export async function loadInvoiceRemainders(period: Period, signal?: AbortSignal): Promise<{ remainingBani: number }[]> {
  const rows = await ApiClient.get<unknown>('/distribution/overview', { year: period.year, month: period.month }, signal);
  if (!Array.isArray(rows)) throw new Error('Răspuns neașteptat');
  return rows.map((row) => ({ remainingBani: remainingBani(record(row).remaining) }));
}

export async function loadSendingStatus(period: Period, signal?: AbortSignal): Promise<{ count: number; sent: number }> {
  const answer = record(await ApiClient.get<unknown>('/bills/generation-status', { year: period.year, month: period.month }, signal));
  return { count: count(answer.count), sent: count(answer.sent) };
}

