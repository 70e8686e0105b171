import { ApiClient } from '../../core/ApiClient';
import { ApiError } from '../../core/ApiError';
import { apiRequest, isPlainObject, type Query } from '../../core/apiRequest';
import { readAll, readPage } from '../../core/readList';
import type { Period } from '../../core/WorkPeriod';
import type {
  ApartmentRef,
  BatchResult,
  BatchRow,
  CorrectionBody,
  GridFilters,
  GridPage,
  GridRow,
  GridSummary,
  MeterReading,
  MeterRecord,
  MonthConsumption,
  UtilityType,
} from './meterTypes';

const APARTMENT_PAGE_SIZE = 1000;
const MAX_APARTMENT_PAGES = 50;

// Both lists answer in the paged shape; a first page alone would hide the rest.
export function listMeters(apartmentId?: number, signal?: AbortSignal): Promise<MeterRecord[]> {
  return readAll<MeterRecord>('/meters', { apartment_id: apartmentId }, signal ? { signal } : {});
}

export function listUtilityTypes(signal?: AbortSignal): Promise<UtilityType[]> {
  return readAll<UtilityType>('/utility-types', {}, signal ? { signal } : {});
}

function namedRef(value: unknown): { id: number; name: string } | null {
  if (!isPlainObject(value) || typeof value.id !== 'number') return null;
  return { id: value.id, name: String(value.name ?? '') };
}

export function toApartmentRef(row: Record<string, unknown>): ApartmentRef {
  const staircase = namedRef(row.staircase);
  return {
    id: Number(row.id),
    number: String(row.number ?? ''),
    is_active: row.is_active !== false,
    building: namedRef(row.building),
    staircase: staircase && {
      ...staircase,
      building: namedRef(isPlainObject(row.staircase) ? row.staircase.building : null),
    },
  };
}

/** Every apartment, 1000 a page, at most 50 pages. */
export async function listAllApartments(signal?: AbortSignal): Promise<ApartmentRef[]> {
  const apartments: ApartmentRef[] = [];
  for (let page = 1; page <= MAX_APARTMENT_PAGES; page++) {
    const answer = await readPage<Record<string, unknown>>('/apartments', page, {}, signal, APARTMENT_PAGE_SIZE);
    if (answer.data.length === 0) break;
    apartments.push(...answer.data.map(toApartmentRef));
    const last = Number(answer.meta?.last_page);
    if (Number.isFinite(last) && last > 0 && page >= last) break;
  }
  return apartments;
}

export interface ConsumptionQuery {
  year?: number;
  month?: number;
  apartment_id?: number;
  utility_type_id?: number;
  months?: number;
  per_page?: number;
}

function listOf<T>(answer: unknown): T[] {
  if (Array.isArray(answer)) return answer as T[];
  if (isPlainObject(answer) && Array.isArray(answer.data)) return answer.data as T[];
  return [];
}

export async function listConsumptions(query: ConsumptionQuery = {}, signal?: AbortSignal): Promise<MonthConsumption[]> {
  const answer = await ApiClient.get<unknown>('/consumptions', { per_page: 5000, ...query }, signal);
  return listOf<MonthConsumption>(answer);
}

export async function consumptionHistory(apartmentId: number, months: number, signal?: AbortSignal): Promise<MonthConsumption[]> {
  const answer = await ApiClient.get<unknown>('/consumption-history', { apartment_id: apartmentId, months }, signal);
  return listOf<MonthConsumption>(answer);
}

/** The counts of an import-confirm answer; anything missing is 0 or empty. */
export function toBatchResult(value: unknown): BatchResult {
  const source = isPlainObject(value) ? value : {};
  const errors = Array.isArray(source.errors) ? source.errors : [];
  return {
    imported: Number(source.imported ?? 0) || 0,
    skipped: Number(source.skipped ?? 0) || 0,
    errors: errors.filter(isPlainObject).map((error) => ({ row: Number(error.row), message: String(error.message ?? '') })),
  };
}

/** A refused batch that still reports what it saved is a partial success, not a failure. */
export function partialBatchResult(error: unknown): BatchResult | null {
  if (!(error instanceof ApiError) || !isPlainObject(error.body)) return null;
  const data = error.body.data;
  if (!isPlainObject(data) || !('imported' in data || 'skipped' in data || 'errors' in data)) return null;
  return toBatchResult(data);
}

export async function saveReadingsBatch(period: Period, rows: readonly BatchRow[]): Promise<BatchResult> {
  try {
    const answer = await ApiClient.post<unknown>('/meters/readings/import-confirm', { year: period.year, month: period.month, rows });
    return toBatchResult(answer);
  } catch (error) {
    const partial = partialBatchResult(error);
    if (partial) return partial;
    throw error;
  }
}

/** One month's reading: the index when given, else the consumption. */
export async function saveReading(
  meterId: number,
  period: Period,
  value: { index?: number | null; consumption?: number | null },
): Promise<void> {
  const body: Record<string, unknown> = { year: period.year, month: period.month };
  if (value.index != null) body.index_value = value.index;
  else if (value.consumption != null) body.consumption = value.consumption;
  await ApiClient.post(`/meters/${meterId}/readings`, body);
}

function filterQuery(period: Period, filters: GridFilters): Query {
  return {
    year: period.year,
    month: period.month,
    building_id: filters.building_id ?? undefined,
    staircase_id: filters.staircase_id ?? undefined,
    utility_type_id: filters.utility_type_id ?? undefined,
    status: filters.status || undefined,
    q: filters.q?.trim() || undefined,
  };
}

export interface GridPageRequest {
  limit: number;
  after?: string | null;
  offset?: number;
  withTotal?: boolean;
  withNames?: boolean;
  withHistory?: boolean;
}

export async function loadGridPage(
  period: Period,
  filters: GridFilters,
  request: GridPageRequest,
  signal?: AbortSignal,
): Promise<GridPage> {
  const query: Query = { ...filterQuery(period, filters), limit: request.limit };
  if (request.after) query.after = request.after;
  else if (request.offset !== undefined) query.offset = request.offset;
  if (request.withTotal) query.with_total = 1;
  if (request.withNames) query.with_names = 1;
  if (request.withHistory) query.with_history = 1;
  const answer = await ApiClient.paged<GridRow>('/meters/grid', query, signal);
  const meta = answer.meta ?? {};
  return {
    rows: answer.data,
    nextCursor: typeof meta.next_cursor === 'string' && meta.next_cursor !== '' ? meta.next_cursor : null,
    total: typeof meta.total === 'number' ? meta.total : null,
    groups: Array.isArray(meta.groups) ? (meta.groups as GridPage['groups']) : null,
  };
}

export function loadGridSummary(period: Period, filters: GridFilters, signal?: AbortSignal): Promise<GridSummary> {
  const query = filterQuery(period, { ...filters, status: '', q: '' });
  return ApiClient.get<GridSummary>('/meters/grid/summary', query, signal);
}

/** The position of the next row after `afterOffset` with a meter neither read nor on convention. */
export async function firstMissing(period: Period, filters: GridFilters, afterOffset: number): Promise<number | null> {
  const answer = await ApiClient.get<unknown>('/meters/grid/first-missing', {
    ...filterQuery(period, { ...filters, status: '' }),
    after_offset: afterOffset,
  });
  return isPlainObject(answer) && typeof answer.offset === 'number' ? answer.offset : null;
}

/** The meter's reading of the month, if it has one. */
export async function loadMonthReading(meterId: number, period: Period): Promise<MeterReading | null> {
  const answer = await ApiClient.paged<MeterReading>(`/meters/${meterId}/readings`, {
    year: period.year,
    month: period.month,
    per_page: 5,
  });
  return answer.data.find((reading) => typeof reading?.id === 'number') ?? null;
}

function warningsOf(answer: unknown): string[] {
  return isPlainObject(answer) && Array.isArray(answer.warnings) ? answer.warnings.map(String) : [];
}

export async function postCorrectedReading(meterId: number, period: Period, body: CorrectionBody): Promise<string[]> {
  const answer = await apiRequest<unknown>(`/meters/${meterId}/readings`, {
    method: 'POST',
    envelope: true,
    body: { ...body, year: period.year, month: period.month },
  });
  return warningsOf(answer);
}

export async function correctReading(readingId: number, body: CorrectionBody & { reason: string }): Promise<string[]> {
  const answer = await apiRequest<unknown>(`/readings/${readingId}`, { method: 'PUT', envelope: true, body });
  return warningsOf(answer);
}

export async function deleteReading(readingId: number, reason: string): Promise<void> {
  await ApiClient.delete(`/readings/${readingId}`, { reason });
}
