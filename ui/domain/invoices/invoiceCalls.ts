import { ApiClient } from '../../core/ApiClient';
import { apiRequest } from '../../core/apiRequest';
import { readAll } from '../../core/readList';
import { toBani, toProviderInvoice, type ProviderInvoice } from './invoiceTypes';

export const INVOICE_PAGE_SIZE = 100;

export interface InvoiceQuery {
  year: number | null;
  month: number | null;
}

export async function listInvoices(
  query: InvoiceQuery,
  options: { signal?: AbortSignal; onPage?: (rows: ProviderInvoice[], more: boolean) => void } = {},
): Promise<ProviderInvoice[]> {
  const { onPage } = options;
  const filters: Record<string, number> = {};
  if (query.year !== null) filters.year = query.year;
  if (query.year !== null && query.month !== null) filters.month = query.month;
  const rows = await readAll<Record<string, unknown>>('/provider-invoices', filters, {
    pageSize: INVOICE_PAGE_SIZE,
    ...(options.signal ? { signal: options.signal } : {}),
    ...(onPage ? { onPage: (raw: Record<string, unknown>[], more: boolean) => onPage(raw.map(toProviderInvoice), more) } : {}),
  });
  return rows.map(toProviderInvoice);
}

export async function getInvoice(id: number, signal?: AbortSignal): Promise<ProviderInvoice> {
  return toProviderInvoice(await ApiClient.get<Record<string, unknown>>(`/provider-invoices/${id}`, undefined, signal));
}

/** One invoice, or one record per split line. */
export async function createInvoice(body: Record<string, unknown>, forceDuplicate: boolean): Promise<ProviderInvoice[]> {
  const answer = await ApiClient.post<unknown>('/provider-invoices', forceDuplicate ? { ...body, force_duplicate: true } : body);
  const list = Array.isArray(answer) ? answer : [answer];
  return list.filter((item): item is Record<string, unknown> => item !== null && typeof item === 'object').map(toProviderInvoice);
}

export async function saveInvoice(id: number, body: Record<string, unknown>): Promise<void> {
  await ApiClient.put(`/provider-invoices/${id}`, body);
}

/** The record stays, out of the register's sums and of every distribution. */
export async function cancelInvoice(id: number): Promise<void> {
  await ApiClient.put(`/provider-invoices/${id}`, { status: 'cancelled' });
}

export async function deleteInvoice(id: number): Promise<void> {
  await ApiClient.delete(`/provider-invoices/${id}`);
}

export interface SimilarInvoice {
  number: string;
  totalBani: number;
  issueDate: string;
  exact: boolean;
}

export function toSimilarInvoices(value: unknown): SimilarInvoice[] {
  if (!Array.isArray(value)) return [];
  return value
    .filter((item): item is Record<string, unknown> => item !== null && typeof item === 'object')
    .map((item) => ({
      number: typeof item.invoice_number === 'string' ? item.invoice_number : '',
      totalBani: toBani(item.amount_total),
      issueDate: typeof item.issue_date === 'string' ? item.issue_date : '',
      exact: item.match === 'exact',
    }));
}

export async function checkDuplicate(
  query: { providerId: string; number: string; totalBani: number | null; issueDate: string; excludeId: number | null },
  signal?: AbortSignal,
): Promise<SimilarInvoice[]> {
  const answer = await ApiClient.get<Record<string, unknown>>(
    '/provider-invoices/check-duplicate',
    {
      provider_id: query.providerId,
      invoice_number: query.number.trim(),
      amount_total: query.totalBani === null ? undefined : (query.totalBani / 100).toFixed(2),
      issue_date: query.issueDate || undefined,
      exclude_id: query.excludeId ?? undefined,
    },
    signal,
  );
  return toSimilarInvoices(answer?.duplicates);
}

export interface SimulationResult {
  amounts: { number: string; bani: number }[];
  count: number;
  isEstimate: boolean;
  method: string;
}

export async function simulateDistribution(body: Record<string, unknown>, signal: AbortSignal): Promise<SimulationResult> {
  const answer = await apiRequest<Record<string, unknown>>('/provider-invoices/simulate-distribution', { method: 'POST', body, signal, computesOnly: true });
  const amounts = Array.isArray(answer.amounts)
    ? answer.amounts
        .filter((item): item is Record<string, unknown> => item !== null && typeof item === 'object')
        .map((item) => ({ number: item.number == null ? '—' : String(item.number), bani: toBani(item.amount) }))
    : [];
  const count = typeof answer.apartment_count === 'number' ? answer.apartment_count : amounts.length;
  return { amounts, count, isEstimate: answer.is_estimate === true, method: typeof answer.method === 'string' ? answer.method : '' };
}
