import { ApiClient } from '../../core/ApiClient';
import { apiRequest, type Query } from '../../core/apiRequest';
import { toNumber } from '../../core/format';
import { readAll } from '../../core/readList';
import type { Period } from '../../core/WorkPeriod';
import { listApartments } from '../apartments/apartmentCalls';
import type { Unit } from '../apartments/apartmentTypes';
import { compareExpenses, toBani, toMonthExpense, type MonthExpense } from '../distribution/distributionTypes';
import { loadColumns } from '../expenseColumns/expenseColumnCalls';
import type { ExpenseCategory } from '../expenseColumns/expenseCategory';
import type { ActivePenalty, PreviousBill } from './billPreview';
import { toBill, type Bill } from './billRead';
import { sortApartmentChoices, type ApartmentChoice } from './billRows';
import {
  previousPeriod,
  remainingBani,
  toGenerationChecks,
  toGenerationResult,
  toGenerationStatus,
  toPeriodStatus,
  toReadingsProgress,
  type GenerationChecks,
  type GenerationResult,
  type GenerationStatus,
  type PeriodStatus,
  type ReadingsProgress,
} from './generationTypes';
import type { Employee, PayrollRecord } from './staffCosts';

const ALL = 999;

/** What a month's generation needs before anything is shown; any failure fails the whole month. */
export interface MonthData {
  period: Period;
  expenses: MonthExpense[];
  columns: ExpenseCategory[];
  apartments: Unit[];
  status: GenerationStatus;
}

export function loadGenerationStatus(period: Period, signal?: AbortSignal): Promise<GenerationStatus> {
  return ApiClient.get<unknown>('/bills/generation-status', { year: period.year, month: period.month }, signal).then(toGenerationStatus);
}

/** The month's invoices, with what is left undistributed counted in whole bani only. */
export async function loadMonthInvoices(period: Period, signal?: AbortSignal): Promise<MonthExpense[]> {
  const rows = await ApiClient.get<unknown>('/distribution/overview', { year: period.year, month: period.month }, signal);
  return (Array.isArray(rows) ? (rows as Record<string, unknown>[]) : [])
    .map((row) => ({ ...toMonthExpense(row), remaining: remainingBani(row.remaining) }))
    .sort(compareExpenses);
}

export async function loadMonthData(period: Period, signal?: AbortSignal): Promise<MonthData> {
  const options = signal ? { signal } : {};
  const [expenses, columns, apartments, status] = await Promise.all([
    loadMonthInvoices(period, signal),
    loadColumns(signal),
    listApartments({ ...options, pageSize: ALL }),
    loadGenerationStatus(period, signal),
  ]);
  return { period, expenses, columns, apartments, status };
}

export function loadReadingsProgress(period: Period, signal?: AbortSignal): Promise<ReadingsProgress> {
  return ApiClient.get<unknown>('/readings/progress', { year: period.year, month: period.month }, signal).then(toReadingsProgress);
}

export function loadGenerationChecks(period: Period, signal?: AbortSignal): Promise<GenerationChecks> {
  return ApiClient.get<unknown>('/bills/generation-checks', { year: period.year, month: period.month }, signal).then(toGenerationChecks);
}

/** The periods of the previous month's year: one answer gives the chosen month's and the one before's status. */
export async function loadAccountingPeriods(period: Period, signal?: AbortSignal): Promise<PeriodStatus[]> {
  const rows = await readAll<unknown>('/accounting-periods', { year: previousPeriod(period).year }, signal ? { signal } : {});
  return rows.map(toPeriodStatus);
}

export function loadPreviousBills(period: Period): Promise<PreviousBill[]> {
  const previous = previousPeriod(period);
  return readAll<PreviousBill>('/bills/all', { year: previous.year, month: previous.month }, { pageSize: ALL });
}

export function loadActivePenalties(): Promise<ActivePenalty[]> {
  return readAll<ActivePenalty>('/penalties', { status: 'active' }, { pageSize: ALL });
}

/** With `replaceExisting` the month's bills are deleted and built again in one step: a failure keeps the old ones. */
export async function generateBills(period: Period, replaceExisting = false): Promise<GenerationResult> {
  const body = { year: period.year, month: period.month, ...(replaceExisting ? { replace_existing: true } : {}) };
  return toGenerationResult(await ApiClient.post<unknown>('/bills/generate', body));
}

export async function deletePeriodBills(period: Period): Promise<number> {
  const answer = await ApiClient.post<{ count?: unknown } | null>('/bills/delete-period', { year: period.year, month: period.month });
  return Math.max(0, Math.trunc(toNumber(answer?.count)));
}

/** The month's billed total in bani, or null when the report cannot be read. */
export async function loadTotalCharged(period: Period): Promise<number | null> {
  try {
    const info = await ApiClient.get<{ total_charged?: unknown } | null>('/reports/monthly-info', { year: period.year, month: period.month });
    return info?.total_charged == null ? null : toBani(info.total_charged);
  } catch {
    return null;
  }
}

export interface MonthStaff {
  employees: Employee[];
  payroll: PayrollRecord[];
}

/** Active employees and the month's payroll; no employees (or no route for them) leaves the panel out. */
export async function loadMonthStaff(period: Period, signal?: AbortSignal): Promise<MonthStaff> {
  const options = signal ? { signal } : {};
  let employees: Employee[];
  try {
    employees = await readAll<Employee>('/employees', { active_only: 'true' }, options);
  } catch {
    return { employees: [], payroll: [] };
  }
  if (employees.length === 0) return { employees, payroll: [] };
  const payroll = await readAll<PayrollRecord>('/payroll', { year: period.year, month: period.month }, { ...options, pageSize: 200 }).catch(
    () => [],
  );
  return { employees, payroll };
}

export const BILL_PAGE_SIZE = 400;

export type BillSource = '/bills/all' | '/bills';

/** The list's server-side filters; null or empty ones are left out of the query. */
export interface BillQuery {
  year: number | null;
  month: number | null;
  apartmentId: number | null;
  status: string;
}

export interface BillPage {
  bills: Bill[];
  more: boolean;
  /** The number of bills behind the filters, when the service tells it. */
  total: number | null;
}

function positive(value: unknown): number | null {
  const n = toNumber(value);
  return Number.isFinite(n) && n > 0 ? Math.trunc(n) : null;
}

/** Either a bare array (no paging information: a full page means more) or {data, meta} with meta possibly flat. */
export function toBillPage(answer: unknown, page: number, pageSize = BILL_PAGE_SIZE): BillPage {
  if (Array.isArray(answer)) return { bills: answer.map(toBill), more: answer.length >= pageSize, total: null };
  const body = answer !== null && typeof answer === 'object' ? (answer as Record<string, unknown>) : {};
  const rows = Array.isArray(body.data) ? body.data : [];
  const meta = body.meta !== null && typeof body.meta === 'object' ? (body.meta as Record<string, unknown>) : {};
  const last = positive(meta.last_page ?? body.last_page);
  const total = meta.total ?? body.total;
  return {
    bills: rows.map(toBill),
    more: last !== null ? page < last : rows.length >= pageSize,
    total: total == null ? null : Math.max(0, Math.trunc(toNumber(total))),
  };
}

export function billListQuery(query: BillQuery, page: number): Query {
  const out: Query = { page, per_page: BILL_PAGE_SIZE };
  if (query.year !== null) out.year = query.year;
  if (query.month !== null) out.month = query.month;
  if (query.apartmentId !== null) out.apartment_id = query.apartmentId;
  if (query.status !== '') out.status = query.status;
  return out;
}

export async function loadBillPage(source: BillSource, query: BillQuery, page: number, signal?: AbortSignal): Promise<BillPage> {
  const answer = await apiRequest<unknown>(source, { method: 'GET', envelope: true, query: billListQuery(query, page), ...(signal ? { signal } : {}) });
  return toBillPage(answer, page);
}

export async function loadBill(id: number, signal?: AbortSignal): Promise<Bill> {
  return toBill(await ApiClient.get<unknown>(`/bills/${id}`, undefined, signal));
}

export function loadBillPdf(id: number): Promise<Uint8Array> {
  return ApiClient.bytes(`/bills/${id}/pdf`);
}

/** Any failure, a missing route included, means no online payment. */
export async function onlinePaymentsAvailable(signal?: AbortSignal): Promise<boolean> {
  try {
    const answer = await ApiClient.get<{ online_payments_available?: unknown } | null>('/payments/online-available', undefined, signal);
    return answer?.online_payments_available === true;
  } catch {
    return false;
  }
}

/** The association's apartments for the filter, or null when the service cannot list them. */
export async function loadApartmentChoices(signal?: AbortSignal): Promise<ApartmentChoice[] | null> {
  try {
    const rows = await ApiClient.get<unknown>('/messages/apartments-list', undefined, signal);
    if (!Array.isArray(rows)) return null;
    return sortApartmentChoices(
      (rows as Record<string, unknown>[])
        .filter((row) => toNumber(row.id) > 0)
        .map((row) => ({ id: toNumber(row.id), number: String(row.number ?? '—'), staircase: typeof row.staircase_name === 'string' ? row.staircase_name : '' })),
    );
  } catch (error) {
    if (signal?.aborted) throw error;
    return null;
  }
}
