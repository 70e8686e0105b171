import { apiRequest } from '../core/apiRequest';
import { isObject } from '../core/jsonValues';
import type { BillDataset } from './billDataset';
import type { PayLinks } from './buildSlipsPdf';

/** The answer's apartment id → {url} pairs; anything else in it is not a link. */
export function toPayLinks(answer: unknown): PayLinks {
  const body = isObject(answer) && isObject(answer.data) ? answer.data : answer;
  const links: Record<string, string> = {};
  if (!isObject(body)) return links;
  for (const [id, entry] of Object.entries(body)) {
    const url = isObject(entry) ? entry.url : undefined;
    if (typeof url === 'string' && /^https?:\/\//i.test(url.trim())) links[id] = url.trim();
  }
  return links;
}

/**
 * Online-payment links for the month's apartments. The links are an extra on the slip: a service without the
 * route, an error or an odd answer gives none, and the slips print without them.
 */
export async function loadPayLinks(dataset: BillDataset, signal?: AbortSignal): Promise<PayLinks> {
  const ids = [...new Set(dataset.records.map((record) => record.apartment_id).filter((id): id is number => id !== ''))];
  if (ids.length === 0) return {};
  try {
    // Asking for links changes nothing: open screens have nothing to reload after it.
    const body = { apartment_ids: ids, year: dataset.year, month: dataset.month };
    return toPayLinks(await apiRequest<unknown>('/payments/pay-links', { method: 'POST', body, computesOnly: true, ...(signal ? { signal } : {}) }));
  } catch {
    return {};
  }
}
