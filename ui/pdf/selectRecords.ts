import { compareApartmentNumbers, placeLabel } from '../core/text';
import type { BillDataset, BillRecord } from './billDataset';
import type { PdfColumn } from './pdfColumns';
import type { PdfOptions } from './pdfOptions';

export interface RecordGroup {
  key: string;
  title: string;
  records: BillRecord[];
}

const collator = new Intl.Collator('ro', { numeric: true });

/** The records kept by "hide zero totals" and "only debts" (amounts in bani: under half a ban is zero). */
export function selectRecords(dataset: BillDataset, options: Pick<PdfOptions, 'hideZero' | 'onlyDebt'>): BillRecord[] {
  return dataset.records.filter((record) => (!options.hideZero || Math.abs(record.payable) >= 0.5) && (!options.onlyDebt || record.remaining >= 0.5));
}

function byApartment(a: BillRecord, b: BillRecord): number {
  return compareApartmentNumbers(a.apartment, b.apartment);
}

export function sortRecords(records: readonly BillRecord[], options: Pick<PdfOptions, 'sort' | 'sortDesc'>): BillRecord[] {
  const compare: (a: BillRecord, b: BillRecord) => number =
    options.sort === 'owner'
      ? (a, b) => collator.compare(a.owner, b.owner) || byApartment(a, b)
      : options.sort === 'total'
        ? (a, b) => a.payable - b.payable || byApartment(a, b)
        : options.sort === 'remaining'
          ? (a, b) => a.remaining - b.remaining || byApartment(a, b)
          : byApartment;
  const sorted = [...records].sort(compare);
  return options.sortDesc ? sorted.reverse() : sorted;
}

/** Starts the key of the units of a building without staircases, grouped under the building. */
export const BUILDING_WITHOUT_STAIRCASES = '\u0000';

/** Groups by staircase or building name in Romanian numeric order; one untitled group when not grouping. */
export function groupRecords(records: readonly BillRecord[], groupBy: PdfOptions['groupBy']): RecordGroup[] {
  if (groupBy === 'none') return records.length > 0 ? [{ key: '', title: '', records: [...records] }] : [];
  const groups = new Map<string, BillRecord[]>();
  for (const record of records) {
    const key =
      groupBy === 'building'
        ? record.building
        : record.staircase.trim() === '' && record.building.trim() !== ''
          ? BUILDING_WITHOUT_STAIRCASES + record.building.trim()
          : record.staircase;
    const list = groups.get(key);
    if (list) list.push(record);
    else groups.set(key, [record]);
  }
  const empty = groupBy === 'building' ? 'Fără bloc' : 'Fără scara';
  const prefix = groupBy === 'building' ? 'Bloc' : 'Scara';
  return [...groups.entries()]
    .sort(([a], [b]) => Number(a.startsWith(BUILDING_WITHOUT_STAIRCASES)) - Number(b.startsWith(BUILDING_WITHOUT_STAIRCASES)) || collator.compare(a, b))
    .map(([key, list]) => ({
      key,
      title: key === '' ? empty : key.startsWith(BUILDING_WITHOUT_STAIRCASES) ? placeLabel('Bloc', key.slice(1)) : placeLabel(prefix, key),
      records: list,
    }));
}

// Kept even when empty: a list without its totals would not be a payment list.
const ALWAYS_KEPT = new Set(['totalDue', 'monthTotal']);

/** Drops money and quantity columns that are zero for every kept record; never drops them all. */
export function dropEmptyColumns(columns: readonly PdfColumn[], records: readonly BillRecord[]): PdfColumn[] {
  const kept = columns.filter((column) => {
    if ((column.kind !== 'money' && column.kind !== 'qty') || ALWAYS_KEPT.has(column.key)) return true;
    return records.some((record) => Math.abs(Number(column.value(record))) >= 0.5);
  });
  return kept.length > 0 ? kept : [...columns];
}
