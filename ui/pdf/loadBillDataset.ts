import { ApiClient } from '../core/ApiClient';
import { ApiError } from '../core/ApiError';
import { buildBillDataset, type BillDataset } from './billDataset';

const BILL_PAGE_SIZE = 500;
const MAX_BILL_PAGES = 20;
const ALL_APARTMENTS = 999;

async function readBills(path: '/bills/all' | '/bills', year: number, month: number, signal?: AbortSignal): Promise<unknown[]> {
  const bills: unknown[] = [];
  for (let page = 1; page <= MAX_BILL_PAGES; page++) {
    const answer = await ApiClient.paged<unknown>(path, { year, month, per_page: BILL_PAGE_SIZE, page }, signal);
    bills.push(...answer.data);
    const last = Number(answer.meta?.last_page);
    const more = Number.isFinite(last) && last > 0 ? page < last : answer.data.length >= BILL_PAGE_SIZE;
    if (!more) break;
  }
  return bills;
}

/** The month's bills: every apartment's for those who may read them all, else the user's own. */
export async function loadMonthBills(year: number, month: number, signal?: AbortSignal): Promise<unknown[]> {
  try {
    return await readBills('/bills/all', year, month, signal);
  } catch (error) {
    if (error instanceof ApiError && error.status === 403) return readBills('/bills', year, month, signal);
    throw error;
  }
}

/** The register only adds owners and surfaces: without it the list still prints. */
export async function loadApartmentRegister(signal?: AbortSignal): Promise<unknown[]> {
  try {
    return (await ApiClient.paged<unknown>('/apartments', { per_page: ALL_APARTMENTS }, signal)).data;
  } catch {
    return [];
  }
}

export async function loadBillDataset(year: number, month: number, signal?: AbortSignal): Promise<BillDataset> {
  const [bills, apartments] = await Promise.all([loadMonthBills(year, month, signal), loadApartmentRegister(signal)]);
  return buildBillDataset(bills, apartments, year, month);
}
