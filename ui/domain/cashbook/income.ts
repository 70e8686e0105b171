import { ApiClient } from '../../core/ApiClient';
import type { Query } from '../../core/apiRequest';
import { readPage } from '../../core/readList';
import { foldText } from '../../core/text';
import type { Tone } from '../../kit/tone';
import { toBani } from './cashbookTypes';

export interface IncomeRecord {
  id: number;
  incomeDate: string;
  category: string;
  description: string;
  source: string | null;
  amountBani: number;
  documentType: string | null;
  documentNumber: string | null;
  paymentMethod: string | null;
  recurring: boolean;
  notes: string | null;
}

export const INCOME_CATEGORIES: readonly { key: string; label: string; tone: Tone }[] = [
  { key: 'chirii_spatii_comune', label: 'Chirii spații comune', tone: 'info' },
  { key: 'dobanzi', label: 'Dobânzi', tone: 'ok' },
  { key: 'penalizari', label: 'Penalizări', tone: 'danger' },
  { key: 'alte_venituri', label: 'Alte venituri', tone: 'neutral' },
  { key: 'subventii', label: 'Subvenții', tone: 'warn' },
  { key: 'sponsorizari', label: 'Sponsorizări', tone: 'info' },
];
export const DEFAULT_INCOME_CATEGORY = 'alte_venituri';

export const INCOME_DOCUMENT_TYPES: Readonly<Record<string, string>> = {
  chitanta: 'Chitanță',
  factura: 'Factură',
  contract: 'Contract',
  ordin_de_plata: 'Ordin de plată',
};

export const INCOME_PAYMENT_METHODS: Readonly<Record<string, string>> = {
  numerar: 'Numerar',
  transfer_bancar: 'Transfer bancar',
  card: 'Card',
  cec: 'CEC',
};
// Older records carry these names for the same methods.
const OLD_METHODS: Readonly<Record<string, string>> = { transfer: 'Transfer bancar', bank: 'Transfer bancar', cash: 'Numerar' };

function humanise(value: string): string {
  const spaced = value.replace(/_/g, ' ');
  return spaced.charAt(0).toUpperCase() + spaced.slice(1);
}

export function incomeCategoryLabel(key: string | null | undefined): string {
  if (!key) return '—';
  return INCOME_CATEGORIES.find((category) => category.key === key)?.label ?? humanise(key);
}

export function incomeCategoryTone(key: string | null | undefined): Tone {
  return INCOME_CATEGORIES.find((category) => category.key === key)?.tone ?? 'neutral';
}

export function incomeDocumentLabel(key: string | null | undefined): string {
  if (!key) return '—';
  return INCOME_DOCUMENT_TYPES[key] ?? humanise(key);
}

export function paymentMethodLabel(key: string | null | undefined): string {
  if (!key) return '—';
  return INCOME_PAYMENT_METHODS[key] ?? OLD_METHODS[key] ?? humanise(key);
}

const textOrNull = (value: unknown): string | null => (value == null || value === '' ? null : String(value));

export function toIncomeRecord(raw: Record<string, unknown>): IncomeRecord {
  return {
    id: Number(raw.id),
    incomeDate: String(raw.income_date ?? '').slice(0, 10),
    category: String(raw.category ?? DEFAULT_INCOME_CATEGORY),
    description: String(raw.description ?? ''),
    source: textOrNull(raw.source),
    amountBani: toBani(raw.amount),
    documentType: textOrNull(raw.document_type),
    documentNumber: textOrNull(raw.document_number),
    paymentMethod: textOrNull(raw.payment_method),
    recurring: raw.is_recurring === true || raw.is_recurring === 1 || raw.is_recurring === '1',
    notes: textOrNull(raw.notes),
  };
}

export function searchIncome(records: readonly IncomeRecord[], search: string): IncomeRecord[] {
  const needle = foldText(search.trim());
  if (needle === '') return [...records];
  return records.filter((record) =>
    foldText([record.description, record.source ?? '', record.documentNumber ?? '', incomeCategoryLabel(record.category)].join(' ')).includes(needle),
  );
}

export interface CategoryBar {
  key: string;
  label: string;
  tone: Tone;
  count: number;
  totalBani: number;
  /** Length against the largest total, in percent, never under 1. */
  percent: number;
}

export interface IncomeSummary {
  totalBani: number;
  bars: CategoryBar[];
}

export function toIncomeSummary(raw: Record<string, unknown> | null | undefined): IncomeSummary {
  const byCategory = (raw?.by_category ?? {}) as Record<string, { total?: unknown; count?: unknown }>;
  const entries = Object.entries(byCategory).map(([key, value]) => ({ key, totalBani: toBani(value.total), count: Number(value.count) || 0 }));
  entries.sort((a, b) => b.totalBani - a.totalBani);
  const largest = entries[0]?.totalBani ?? 0;
  return {
    totalBani: toBani(raw?.total),
    bars: entries.map((entry) => ({
      ...entry,
      label: incomeCategoryLabel(entry.key),
      tone: incomeCategoryTone(entry.key),
      percent: largest > 0 ? Math.max(1, (entry.totalBani / largest) * 100) : 1,
    })),
  };
}

export interface IncomeFilters {
  category: string;
  from: string;
  to: string;
}

const INCOME_PAGE_SIZE = 100;
const INCOME_PAGE_LIMIT = 20;

export async function loadIncome(filters: IncomeFilters, signal?: AbortSignal): Promise<{ records: IncomeRecord[]; summary: IncomeSummary }> {
  const range: Query = {};
  if (filters.from !== '') range.from = filters.from;
  if (filters.to !== '') range.to = filters.to;
  const listQuery: Query = { ...range };
  if (filters.category !== '') listQuery.category = filters.category;
  const readRows = async () => {
    const rows: Record<string, unknown>[] = [];
    for (let page = 1; page <= INCOME_PAGE_LIMIT; page++) {
      const answer = await readPage<Record<string, unknown>>('/income', page, listQuery, signal, INCOME_PAGE_SIZE);
      rows.push(...answer.data);
      const last = Number(answer.meta?.last_page) || 1;
      if (page >= last || answer.data.length === 0) break;
    }
    return rows;
  };
  const [summary, rows] = await Promise.all([
    // The breakdown by category covers the dates only: a chosen category narrows the list, not the bars.
    ApiClient.get<Record<string, unknown>>('/income/summary', range, signal),
    readRows(),
  ]);
  return { records: rows.map(toIncomeRecord), summary: toIncomeSummary(summary) };
}

export interface IncomeValues {
  id: number | null;
  incomeDate: string;
  amountBani: number | null;
  category: string;
  description: string;
  source: string;
  documentType: string;
  documentNumber: string;
  paymentMethod: string;
  recurring: boolean;
  notes: string;
}

export type IncomeField = 'incomeDate' | 'description' | 'amount';

export function emptyIncome(today: string): IncomeValues {
  return { id: null, incomeDate: today, amountBani: null, category: DEFAULT_INCOME_CATEGORY, description: '', source: '', documentType: '', documentNumber: '', paymentMethod: '', recurring: false, notes: '' };
}

export function incomeValues(record: IncomeRecord): IncomeValues {
  return {
    id: record.id,
    incomeDate: record.incomeDate,
    amountBani: record.amountBani,
    category: record.category,
    description: record.description,
    source: record.source ?? '',
    documentType: record.documentType ?? '',
    documentNumber: record.documentNumber ?? '',
    paymentMethod: record.paymentMethod ?? '',
    recurring: record.recurring,
    notes: record.notes ?? '',
  };
}

/** The first failing check only, in the order the form reads. */
export function validateIncome(values: IncomeValues): Partial<Record<IncomeField, string>> {
  if (values.incomeDate === '') return { incomeDate: 'Alege data încasării.' };
  if (values.description.trim() === '') return { description: 'Completează descrierea venitului.' };
  if (values.amountBani === null || values.amountBani <= 0) return { amount: 'Suma trebuie să fie mai mare decât zero.' };
  return {};
}

const orNull = (text: string) => (text.trim() === '' ? null : text.trim());

export function incomeBody(values: IncomeValues): Record<string, unknown> {
  const [year, month] = values.incomeDate.split('-').map(Number);
  return {
    income_date: values.incomeDate,
    category: values.category,
    description: values.description.trim(),
    amount: ((values.amountBani ?? 0) / 100).toFixed(2),
    source: orNull(values.source),
    document_type: orNull(values.documentType),
    document_number: orNull(values.documentNumber),
    payment_method: orNull(values.paymentMethod),
    is_recurring: values.recurring,
    period_year: year,
    period_month: month,
    notes: orNull(values.notes),
  };
}

export function saveIncome(values: IncomeValues): Promise<unknown> {
  const body = incomeBody(values);
  return values.id === null ? ApiClient.post('/income', body) : ApiClient.put(`/income/${values.id}`, body);
}

export function deleteIncome(id: number): Promise<unknown> {
  return ApiClient.delete(`/income/${id}`);
}
