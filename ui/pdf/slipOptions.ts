import { isObject } from '../core/jsonValues';
import { sortRecords } from './selectRecords';
import type { BillDataset, BillRecord } from './billDataset';

export type SlipSort = 'apartment' | 'owner' | 'total' | 'remaining';
export type SlipLayout = 'classic' | 'individual';

export interface SlipOptions {
  sort: SlipSort;
  sortDesc: boolean;
  onlyDebt: boolean;
  hideZero: boolean;
  includePaperless: boolean;
  perPage: 1 | 2;
  /** A scale factor over every size on the slip. */
  fontSize: number;
  accent: string;
  boldTitle: boolean;
  boldTotal: boolean;
  layout: SlipLayout;
}

export const DEFAULT_SLIP_OPTIONS: Readonly<SlipOptions> = {
  sort: 'apartment',
  sortDesc: false,
  onlyDebt: false,
  hideZero: true,
  includePaperless: false,
  perPage: 2,
  fontSize: 1,
  accent: 'F5821F',
  boldTitle: true,
  boldTotal: true,
  layout: 'classic',
};

export const SLIP_SCALE = { min: 0.85, max: 1.3 } as const;

const SORTS: readonly SlipSort[] = ['apartment', 'owner', 'total', 'remaining'];
const LAYOUTS: readonly SlipLayout[] = ['classic', 'individual'];

/** Stored options over the defaults, field by field: a value of the wrong kind keeps its default. */
export function readSlipOptions(stored: unknown): SlipOptions {
  const out: SlipOptions = { ...DEFAULT_SLIP_OPTIONS };
  if (!isObject(stored)) return out;
  const flag = (key: 'sortDesc' | 'onlyDebt' | 'hideZero' | 'includePaperless' | 'boldTitle' | 'boldTotal') => {
    if (typeof stored[key] === 'boolean') out[key] = stored[key];
  };
  (['sortDesc', 'onlyDebt', 'hideZero', 'includePaperless', 'boldTitle', 'boldTotal'] as const).forEach(flag);
  if (SORTS.includes(stored.sort as SlipSort)) out.sort = stored.sort as SlipSort;
  if (LAYOUTS.includes(stored.layout as SlipLayout)) out.layout = stored.layout as SlipLayout;
  if (stored.perPage === 1 || stored.perPage === 2) out.perPage = stored.perPage;
  if (typeof stored.fontSize === 'number' && Number.isFinite(stored.fontSize)) out.fontSize = stored.fontSize;
  if (typeof stored.accent === 'string' && /^[0-9a-f]{6}$/i.test(stored.accent)) out.accent = stored.accent.toUpperCase();
  return out;
}

/** The size factor as drawn: within 0.85…1.3 whatever was stored. */
export function slipScale(fontSize: number): number {
  return Number.isFinite(fontSize) ? Math.min(SLIP_SCALE.max, Math.max(SLIP_SCALE.min, fontSize)) : 1;
}

/**
 * The apartments that get a slip, in print order. Amounts are in bani, so "not zero" means at least half a ban;
 * apartments whose owners asked for slips online only are left out unless asked for.
 */
export function selectSlipRecords(dataset: BillDataset, options: SlipOptions): BillRecord[] {
  const kept = dataset.records.filter(
    (record) =>
      (!options.hideZero || Math.abs(record.payable) >= 0.5) &&
      (!options.onlyDebt || record.remaining >= 0.5) &&
      (options.includePaperless || !record.paperless),
  );
  return sortRecords(kept, options);
}

/** "fluturasi_2026_9.pdf": the month is not zero-padded. */
export function slipFileName(year: number, month: number): string {
  return `fluturasi_${year}_${month}.pdf`;
}
