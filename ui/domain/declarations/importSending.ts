import { ApiError } from '../../core/ApiError';

export interface DeclarationItem {
  apartmentId: number;
  persons: number;
}

export type ItemOutcome = { state: 'done' } | { state: 'failed'; error: string } | { state: 'cancelled' };

export interface SendCalls {
  bulk: (items: DeclarationItem[]) => Promise<{ apartment_id: number; ok: boolean; error?: string | null }[]>;
  single: (item: DeclarationItem) => Promise<void>;
  wait: (ms: number) => Promise<void>;
}

const CHUNK = 50;
const IN_FLIGHT = 4;
const RETRIES_ON_429 = 3;

const statusOf = (error: unknown) => (error instanceof ApiError ? error.status : 0);
const messageOf = (error: unknown) => (error instanceof Error && error.message ? error.message : 'Trimiterea nu a reușit.');

/** Retries a call refused with 429 up to three times, waiting 1.5 s × the attempt. */
async function withRetries<T>(call: () => Promise<T>, wait: SendCalls['wait']): Promise<T> {
  for (let attempt = 1; ; attempt += 1) {
    try {
      return await call();
    } catch (error) {
      if (statusOf(error) !== 429 || attempt > RETRIES_ON_429) throw error;
      await wait(1500 * attempt);
    }
  }
}

/**
 * Sends declarations in chunks of 50, four chunks at a time. A bulk answer 404/405 (an older service) switches
 * the rest of the run to single calls; 404, 405 and 5xx send that chunk one by one; other errors fail its items.
 * After `cancelled()` turns true no new call starts and the items not sent count as cancelled.
 */
export async function sendDeclarations(
  items: DeclarationItem[],
  calls: SendCalls,
  cancelled: () => boolean,
  onProgress: (outcomes: ReadonlyMap<number, ItemOutcome>) => void = () => undefined,
): Promise<Map<number, ItemOutcome>> {
  const outcomes = new Map<number, ItemOutcome>();
  const set = (item: DeclarationItem, outcome: ItemOutcome) => {
    outcomes.set(item.apartmentId, outcome);
    onProgress(outcomes);
  };
  const chunks: DeclarationItem[][] = [];
  for (let i = 0; i < items.length; i += CHUNK) chunks.push(items.slice(i, i + CHUNK));
  let singlesOnly = false;

  const sendSingly = async (chunk: DeclarationItem[]) => {
    for (const item of chunk) {
      if (cancelled()) return;
      try {
        await withRetries(() => calls.single(item), calls.wait);
        set(item, { state: 'done' });
      } catch (error) {
        set(item, { state: 'failed', error: messageOf(error) });
      }
    }
  };
  const sendChunk = async (chunk: DeclarationItem[]) => {
    if (singlesOnly) return sendSingly(chunk);
    try {
      const results = await withRetries(() => calls.bulk(chunk), calls.wait);
      for (const item of chunk) {
        const result = results.find((r) => r.apartment_id === item.apartmentId);
        if (result?.ok) set(item, { state: 'done' });
        else set(item, { state: 'failed', error: result?.error || 'Serverul nu a confirmat acest apartament.' });
      }
    } catch (error) {
      const status = statusOf(error);
      if (status === 404 || status === 405) singlesOnly = true;
      if (status === 404 || status === 405 || status >= 500) return sendSingly(chunk);
      for (const item of chunk) set(item, { state: 'failed', error: messageOf(error) });
    }
  };

  let next = 0;
  const lane = async () => {
    while (next < chunks.length && !cancelled()) {
      const chunk = chunks[next];
      next += 1;
      if (chunk) await sendChunk(chunk);
    }
  };
  await Promise.all(Array.from({ length: Math.min(IN_FLIGHT, chunks.length) }, lane));
  for (const item of items) if (!outcomes.has(item.apartmentId)) outcomes.set(item.apartmentId, { state: 'cancelled' });
  return outcomes;
}

/** One resident to add (no `residentId`) or to change, with its body. */
export interface ResidentItem {
  key: string;
  apartmentId: number;
  residentId: number | null;
  body: Record<string, unknown>;
}

export interface ResidentCalls {
  add: (apartmentId: number, body: Record<string, unknown>) => Promise<unknown>;
  update: (apartmentId: number, residentId: number, body: Record<string, unknown>) => Promise<unknown>;
  wait: (ms: number) => Promise<void>;
}

/**
 * Sends residents apartment by apartment, four apartments at a time and each apartment's persons in order (the
 * first one added may become the primary contact). Outcomes are keyed by the person's key; after `cancelled()`
 * the persons not sent count as cancelled.
 */
export async function sendResidents(
  items: ResidentItem[],
  calls: ResidentCalls,
  cancelled: () => boolean,
  onProgress: (outcomes: ReadonlyMap<string, ItemOutcome>) => void = () => undefined,
): Promise<Map<string, ItemOutcome>> {
  const outcomes = new Map<string, ItemOutcome>();
  const byApartment = new Map<number, ResidentItem[]>();
  for (const item of items) byApartment.set(item.apartmentId, [...(byApartment.get(item.apartmentId) ?? []), item]);
  const groups = [...byApartment.values()];
  let next = 0;
  const lane = async () => {
    while (next < groups.length && !cancelled()) {
      const group = groups[next] ?? [];
      next += 1;
      for (const item of group) {
        if (cancelled()) return;
        try {
          const { residentId } = item;
          await withRetries(
            () => (residentId === null ? calls.add(item.apartmentId, item.body) : calls.update(item.apartmentId, residentId, item.body)),
            calls.wait,
          );
          outcomes.set(item.key, { state: 'done' });
        } catch (error) {
          outcomes.set(item.key, { state: 'failed', error: messageOf(error) });
        }
        onProgress(outcomes);
      }
    }
  };
  await Promise.all(Array.from({ length: Math.min(IN_FLIGHT, groups.length) }, lane));
  for (const item of items) if (!outcomes.has(item.key)) outcomes.set(item.key, { state: 'cancelled' });
  return outcomes;
}

/** What a finished run can send again: the items that failed, or those a cancel left unsent. */
export type Resend = 'failed' | 'cancelled';

/** The run's items whose outcome is `which`, in the run's order, so a resend keeps the apartments' order. */
export function itemsToResend<T, K>(items: readonly T[], keyOf: (item: T) => K, outcomes: ReadonlyMap<K, ItemOutcome> | null, which: Resend): T[] {
  return items.filter((item) => outcomes?.get(keyOf(item))?.state === which);
}

/**
 * The run's outcomes with the resent items' outcomes replaced. Before the resend answers (`again` partial or
 * empty) the resent items have no outcome, so the progress counts them as pending rather than failed.
 */
export function afterResend<K>(previous: ReadonlyMap<K, ItemOutcome>, resent: readonly K[], again: ReadonlyMap<K, ItemOutcome>): Map<K, ItemOutcome> {
  const result = new Map(previous);
  for (const key of resent) result.delete(key);
  for (const [key, outcome] of again) result.set(key, outcome);
  return result;
}
