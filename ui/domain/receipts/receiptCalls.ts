import { ApiClient, type PagedResult } from '../../core/ApiClient';
import { ApiError } from '../../core/ApiError';
import { apiRequest } from '../../core/apiRequest';
import { toNumber } from '../../core/format';
import { readAll, readPage } from '../../core/readList';
import { toBani } from '../distribution/distributionTypes';
import { isFundCategory, monthRange, searchTextOf, type ApartmentChoice, type Bani, type FundType, type ReceiptItem } from './receiptRules';

export const RECEIPT_PAGE_SIZE = 500;
/** Beyond this many pages a month is shown truncated rather than loaded for ever. */
export const RECEIPT_MAX_PAGES = 10;

export interface Receipt {
  id: number;
  number: string;
  date: string;
  apartmentId: number | null;
  apartmentNumber: string;
  staircase: string;
  payer: string;
  amount: Bani;
  method: string;
  status: string;
}

export interface ReceiptDetail extends Receipt {
  amountInWords: string;
  description: string;
  type: string;
  cancelledAt: string | null;
  cancelledReason: string | null;
  categories: string[];
}

const text = (value: unknown) => (typeof value === 'string' ? value : value == null ? '' : String(value));
const record = (value: unknown): Record<string, unknown> => (value !== null && typeof value === 'object' ? (value as Record<string, unknown>) : {});

export function toReceipt(value: unknown): Receipt {
  const raw = record(value);
  const apartment = record(raw.apartment);
  return {
    id: toNumber(raw.id),
    number: text(raw.receipt_number),
    date: text(raw.receipt_date).slice(0, 10),
    apartmentId: raw.apartment_id == null ? null : toNumber(raw.apartment_id),
    apartmentNumber: text(apartment.number),
    staircase: text(record(apartment.staircase).name),
    payer: text(raw.payer_name),
    amount: toBani(raw.amount),
    method: text(raw.payment_method),
    status: text(raw.status),
  };
}

export function toReceiptDetail(value: unknown): ReceiptDetail {
  const raw = record(value);
  const lines = Array.isArray(raw.line_items) ? raw.line_items : [];
  return {
    ...toReceipt(value),
    amountInWords: text(raw.amount_in_words),
    description: text(raw.description),
    type: text(raw.type),
    cancelledAt: raw.cancelled_at == null ? null : text(raw.cancelled_at),
    cancelledReason: raw.cancelled_reason == null ? null : text(raw.cancelled_reason),
    categories: lines.map((line) => text(record(line).category)).filter((category) => category !== ''),
  };
}

export interface AllPages<T> {
  rows: T[];
  total: number;
  truncated: boolean;
}

/** Page 1, then the pages after it up to the cap; `truncated` when the list goes on beyond the cap. */
export async function readAllPages<T>(
  readOne: (page: number) => Promise<PagedResult<unknown>>,
  convert: (value: unknown) => T,
): Promise<AllPages<T>> {
  const first = await readOne(1);
  const lastPage = Math.max(1, Math.trunc(toNumber(first.meta?.last_page)) || 1);
  const rows = first.data.map(convert);
  for (let page = 2; page <= Math.min(lastPage, RECEIPT_MAX_PAGES); page++) rows.push(...(await readOne(page)).data.map(convert));
  const total = first.meta?.total;
  return { rows, total: total == null ? rows.length : toNumber(total), truncated: lastPage > RECEIPT_MAX_PAGES };
}

export function listReceipts(year: number, month: number, signal?: AbortSignal): Promise<AllPages<Receipt>> {
  const range = monthRange(year, month);
  return readAllPages((page) => readPage<unknown>('/receipts', page, range, signal, RECEIPT_PAGE_SIZE), toReceipt);
}

export async function getReceipt(id: number, signal?: AbortSignal): Promise<ReceiptDetail> {
  return toReceiptDetail(await ApiClient.get(`/receipts/${id}`, undefined, signal));
}

export async function cancelReceipt(id: number, reason: string): Promise<void> {
  const trimmed = reason.trim();
  await ApiClient.post(`/receipts/${id}/cancel`, { cancelled_reason: trimmed === '' ? null : trimmed });
}

/** The numbers the service would give the next receipts; none when it cannot say (it numbers them itself then). */
export async function proposedNumbers(signal?: AbortSignal): Promise<string[]> {
  try {
    const answer = record(await ApiClient.get('/receipts/next-number', { count: 8 }, signal));
    return Array.isArray(answer.numbers) ? answer.numbers.map(text) : [];
  } catch (error) {
    if (signal?.aborted) throw error;
    return [];
  }
}

export interface DebtBreakdown {
  owed: Record<string, Bani>;
  total: Bani;
  confirmAbove: Bani;
  invariantBroken: boolean;
}

export async function debtBreakdown(apartmentId: number, signal?: AbortSignal): Promise<DebtBreakdown> {
  const raw = record(await ApiClient.get(`/apartments/${apartmentId}/debt-breakdown`, undefined, signal));
  const owed: Record<string, Bani> = {};
  for (const key of ['intretinere', 'restante', 'penalitati', 'fond_rulment', 'fond_reparatii']) owed[key] = toBani(raw[key]);
  return {
    owed,
    total: toBani(raw.total),
    confirmAbove: raw.confirm_above == null ? 500_000 : toBani(raw.confirm_above),
    invariantBroken: raw.invariant_broken === true,
  };
}

export async function fundTypes(signal?: AbortSignal): Promise<FundType[]> {
  try {
    const rows = await ApiClient.get<unknown>('/funds/types', undefined, signal);
    if (!Array.isArray(rows)) return [];
    return rows.map(record).filter((row) => row.is_active !== false).map((row) => ({ key: text(row.key), name: text(row.name) }));
  } catch (error) {
    if (signal?.aborted) throw error;
    return [];
  }
}

/** Every apartment of the association, page after page: the collection must reach each one. */
export async function apartmentChoices(signal?: AbortSignal): Promise<ApartmentChoice[]> {
  const rows = await readAll<unknown>('/apartments', {}, { pageSize: RECEIPT_PAGE_SIZE, ...(signal ? { signal } : {}) });
  return rows.map(record).map((row) => {
    const number = text(row.number);
    const staircase = text(record(row.staircase).name);
    const building = text(record(row.building).name);
    const owner = text(row.owner_name);
    return { id: toNumber(row.id), number, staircase, building, owner, balance: toBani(row.balance), searchText: searchTextOf(number, owner, staircase, building) };
  });
}

/** How many apartments the association has, from the first page's count. */
export async function apartmentCount(signal?: AbortSignal): Promise<number | null> {
  try {
    const answer = await readPage<unknown>('/apartments', 1, {}, signal, 1);
    const total = answer.meta?.total;
    return total == null ? null : toNumber(total);
  } catch (error) {
    if (signal?.aborted) throw error;
    return null;
  }
}

export interface IssueRequest {
  date: string;
  apartmentId: number | null;
  payer: string;
  total: Bani;
  description: string;
  method: string;
  items: ReceiptItem[];
  /** Number per planned receipt key ("main" or the fund category), as typed. */
  numbers: ReadonlyMap<string, string>;
  /** Planned receipt keys in order. */
  planned: readonly string[];
}

const lei = (bani: Bani) => bani / 100;

export function issueBody(request: IssueRequest): Record<string, unknown> {
  const body: Record<string, unknown> = {
    receipt_date: request.date,
    payer_name: request.payer.trim(),
    amount: lei(request.total),
    description: request.description.trim(),
    payment_method: request.method,
    items: request.items.map((item) => ({ category: item.category, amount: lei(item.amount) })),
  };
  if (request.apartmentId !== null) body.apartment_id = request.apartmentId;
  const numberOf = (key: string) => (request.numbers.get(key) ?? '').trim();
  if (request.planned.includes('main') && numberOf('main') !== '') body.receipt_number = numberOf('main');
  const separate = request.planned.filter((key) => key !== 'main' && isFundCategory(key));
  const first = separate[0];
  if (first !== undefined && numberOf(first) !== '') body.receipt_number_fond = numberOf(first);
  const fundNumbers: Record<string, string> = {};
  for (const key of separate) if (numberOf(key) !== '') fundNumbers[key] = numberOf(key);
  if (Object.keys(fundNumbers).length > 0) body.fund_receipt_numbers = fundNumbers;
  return body;
}

export interface IssueSummary {
  cashEntries: number;
  bankEntries: number;
  allocatedToBills: Bani;
  advance: Bani;
  warnings: string[];
}

export interface IssueAnswer {
  receipts: ReceiptDetail[];
  summary: IssueSummary;
}

/** Issues; the key makes a retry of the same submission return what the first attempt issued. */
export async function issueReceipts(request: IssueRequest, idempotencyKey: string): Promise<IssueAnswer> {
  const answer = record(await apiRequest('/receipts', { method: 'POST', body: issueBody(request), envelope: true, headers: { 'Idempotency-Key': idempotencyKey } }));
  const many = Array.isArray(answer.receipts) ? answer.receipts : [];
  const receipts = (many.length > 0 ? many : answer.data != null ? [answer.data] : []).map(toReceiptDetail);
  const summary = record(answer.summary);
  return {
    receipts,
    summary: {
      cashEntries: toNumber(summary.cash_entries),
      bankEntries: toNumber(summary.bank_entries),
      allocatedToBills: toBani(summary.allocated_to_bills),
      advance: toBani(summary.advance),
      warnings: Array.isArray(summary.warnings) ? summary.warnings.map(text) : [],
    },
  };
}

export const PDF_MISSING_MESSAGE = 'Serverul acesta nu generează încă PDF-ul chitanței.';

export async function receiptPdf(id: number): Promise<Uint8Array> {
  try {
    return await ApiClient.bytes(`/receipts/${id}/pdf`);
  } catch (error) {
    if (error instanceof ApiError && error.status === 404) throw new Error(PDF_MISSING_MESSAGE);
    throw error;
  }
}

export const STATUS_LABELS: Readonly<Record<string, string>> = { issued: 'Emisă', cancelled: 'Anulată' };
export const METHOD_LABELS: Readonly<Record<string, string>> = { cash: 'Numerar', bank_transfer: 'Transfer bancar', card: 'Card' };

export function statusLabel(status: string): string {
  return STATUS_LABELS[status] ?? (status === '' ? '—' : status);
}

export function methodLabel(method: string): string {
  return METHOD_LABELS[method] ?? (method === '' ? '—' : method);
}
