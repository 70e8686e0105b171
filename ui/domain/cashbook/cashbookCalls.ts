import { ApiClient } from '../../core/ApiClient';
import { readPage } from '../../core/readList';
import { readAllPages } from './allPages';
import { dayBefore, monthRange } from './cashBook';
import { toBani, toCashEntry, toCashSummary, type CashEntry, type CashSummary } from './cashbookTypes';
import type { UnpaidInvoice } from './cashEntryForm';

export interface CashMonth {
  entries: CashEntry[];
  truncated: boolean;
  month: CashSummary;
  openingBani: number;
}

const OPENING_FROM = '1900-01-01';

export async function loadCashMonth(year: number, month: number, signal?: AbortSignal): Promise<CashMonth> {
  const { from, to } = monthRange(year, month);
  const [list, summary, before] = await Promise.all([
    readAllPages<Record<string, unknown>>('/cash-register', { from, to }, signal),
    ApiClient.get<Record<string, unknown>>('/cash-register/summary', { from, to }, signal),
    ApiClient.get<Record<string, unknown>>('/cash-register/summary', { from: OPENING_FROM, to: dayBefore(from) }, signal),
  ]);
  return {
    entries: list.rows.map(toCashEntry),
    truncated: list.truncated,
    month: toCashSummary(summary),
    openingBani: toCashSummary(before).balanceBani,
  };
}

export function addCashEntry(body: Record<string, unknown>): Promise<unknown> {
  return ApiClient.post('/cash-register', body);
}

/** Supplier invoices a cash payment can settle: not cancelled and with something left to pay. */
export async function loadUnpaidInvoices(signal?: AbortSignal): Promise<UnpaidInvoice[]> {
  const answer = await readPage<Record<string, unknown>>('/provider-invoices', 1, { paid: 0 }, signal, 200);
  return answer.data
    .filter((raw) => raw.status !== 'cancelled')
    .map((raw) => ({
      id: Number(raw.id),
      providerName: String(raw.provider_name ?? (raw.provider as { name?: unknown } | undefined)?.name ?? ''),
      invoiceNumber: String(raw.invoice_number ?? ''),
      restBani: toBani(raw.amount_total) - toBani(raw.amount_paid),
    }))
    .filter((invoice) => invoice.restBani > 0);
}
