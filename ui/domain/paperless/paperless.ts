import { toNumber } from '../../core/format';
import { localValues, readJson, type SafeStorage } from '../../core/storage';
import { sameId } from '../../core/tenancyTypes';
import { isObject } from '../../core/jsonValues';

/** One of the caller's apartments and whether its slip is only online. */
export interface PaperlessRow {
  apartmentId: number;
  number: string;
  paperless: boolean;
}

/** Anything but a list reads as no apartments, so a strange answer never offers a switch. */
export function toPaperlessRows(answer: unknown): PaperlessRow[] {
  if (!Array.isArray(answer)) return [];
  return answer.filter(isObject).map((row) => ({
    apartmentId: toNumber(row.apartment_id),
    number: typeof row.number === 'string' || typeof row.number === 'number' ? String(row.number) : '—',
    paperless: row.paperless_slips === true || row.paperless_slips === 1 || row.paperless_slips === '1',
  }));
}

/** The selected apartment's row, else the only one; with several and none selected there is no current row. */
export function currentPaperlessRow(rows: readonly PaperlessRow[], apartmentId: string | null): PaperlessRow | null {
  const selected = apartmentId === null ? undefined : rows.find((row) => sameId(row.apartmentId, apartmentId));
  if (selected) return selected;
  return rows.length === 1 ? (rows[0] ?? null) : null;
}

export const PROMO_STORAGE_KEY = 'treplinor.paperlessPromo.dismissed';
/** A dismissed promotion stays away 45 days (1080 hours). */
export const PROMO_QUIET_MS = 1080 * 60 * 60 * 1000;

function promoKey(tenantId: string | null): string {
  return tenantId ?? '_';
}

function dismissals(store: SafeStorage): Record<string, number> {
  const value = readJson(store, PROMO_STORAGE_KEY);
  if (!isObject(value)) return {};
  const out: Record<string, number> = {};
  for (const [key, at] of Object.entries(value)) if (typeof at === 'number' && Number.isFinite(at)) out[key] = at;
  return out;
}

export function promoDismissed(tenantId: string | null, now = Date.now(), store: SafeStorage = localValues): boolean {
  const at = dismissals(store)[promoKey(tenantId)];
  // A time in the future (a clock set back) counts as a fresh dismissal, not as a promotion due for ever.
  return at !== undefined && now - at < PROMO_QUIET_MS;
}

export function dismissPromo(tenantId: string | null, now = Date.now(), store: SafeStorage = localValues): void {
  store.set(PROMO_STORAGE_KEY, JSON.stringify({ ...dismissals(store), [promoKey(tenantId)]: now }));
}

export type PaperlessCardMode = 'online' | 'promo' | 'none';

export function paperlessCardMode(rows: readonly PaperlessRow[], current: PaperlessRow | null, dismissed: boolean): PaperlessCardMode {
  if (current?.paperless) return 'online';
  if (!dismissed && rows.some((row) => !row.paperless)) return 'promo';
  return 'none';
}

/** "fluturas-martie-2026.pdf"; the period is kept to characters every file system accepts. */
export function slipFileName(billId: number, periodLabel: string): string {
  const period = periodLabel
    .normalize('NFD')
    .replace(/[\u0300-\u036f]/g, '')
    .toLowerCase()
    .replace(/[^0-9a-z]+/g, '-')
    .replace(/^-+|-+$/g, '');
  return `fluturas-${period || billId}.pdf`;
}
