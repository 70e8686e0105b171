import { ApiClient } from '../../core/ApiClient';
import { apiRequest, type Query } from '../../core/apiRequest';
import { toBillBreakdown, toHomeBills, toHomeSummary, type BillBreakdown, type HomeBill, type HomeSummary } from './residentHome';

const HOME_BILLS_PAGE = 60;

/** Without a selected apartment the calls go without it and the service answers for the caller. */
function apartmentQuery(apartmentId: string | null): Query {
  return apartmentId === null ? {} : { apartment_id: apartmentId };
}

export async function loadHomeSummary(apartmentId: string | null, signal?: AbortSignal): Promise<HomeSummary> {
  return toHomeSummary(await ApiClient.get<unknown>('/dashboard', apartmentQuery(apartmentId), signal));
}

export async function loadHomeBills(apartmentId: string | null, signal?: AbortSignal): Promise<HomeBill[]> {
  const query: Query = { page: 1, per_page: HOME_BILLS_PAGE, ...apartmentQuery(apartmentId) };
  const answer = await apiRequest<unknown>('/bills', { method: 'GET', envelope: true, query, ...(signal ? { signal } : {}) });
  return toHomeBills(answer);
}

export async function loadBillBreakdown(id: number, signal?: AbortSignal): Promise<BillBreakdown> {
  return toBillBreakdown(await ApiClient.get<unknown>(`/bills/${id}`, undefined, signal));
}
