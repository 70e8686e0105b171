import { ApiClient } from '../../core/ApiClient';
import { formatDecimal, toNumber } from '../../core/format';
import { periodIndex } from '../../core/dates';

/** One month of one utility of an apartment, as the service sums it over the apartment's meters of that type. */
export interface HistoryRow {
  year: number;
  month: number;
  utilityId: number;
  utility: string;
  unit: string;
  consumption: number;
  currentIndex: number | null;
  previousIndex: number | null;
  buildingAverage: number | null;
  apartmentCount: number;
  tariff: number | null;
  /** Exact decimal text from the service; never recomputed here. */
  estimatedCost: string | null;
  readingType: string;
}

export const HISTORY_MONTHS = [6, 12, 24, 36] as const;
export type HistoryMonths = (typeof HISTORY_MONTHS)[number];

const optional = (value: unknown): number | null => (value === null || value === undefined || value === '' ? null : toNumber(value));
const trimmed = (value: unknown) => (typeof value === 'string' ? value.trim() : '');

export function toHistoryRow(raw: Record<string, unknown>): HistoryRow {
  const cost = raw.estimated_cost;
  return {
    year: toNumber(raw.period_year),
    month: toNumber(raw.period_month),
    utilityId: toNumber(raw.utility_type_id),
    utility: trimmed(raw.utility_name) || 'Contor',
    unit: trimmed(raw.utility_unit) || 'mc',
    consumption: toNumber(raw.total_consumption),
    currentIndex: optional(raw.current_index),
    previousIndex: optional(raw.previous_index),
    buildingAverage: optional(raw.building_average),
    apartmentCount: toNumber(raw.apartment_count),
    tariff: optional(raw.tariff),
    estimatedCost: cost === null || cost === undefined || cost === '' ? null : String(cost),
    readingType: trimmed(raw.reading_type) || 'convention',
  };
}

export async function loadHistory(apartmentId: number, months: HistoryMonths, signal?: AbortSignal): Promise<HistoryRow[]> {
  const rows = await ApiClient.get<unknown>('/consumption-history', { apartment_id: apartmentId, months }, signal);
  return Array.isArray(rows) ? rows.filter((row): row is Record<string, unknown> => Boolean(row) && typeof row === 'object').map(toHistoryRow) : [];
}

/** A name the import gave a meter it could not name: "Contor", "contor 2". */
export function isGenericName(name: string): boolean {
  return /^contor\s*\d*$/i.test(name.trim());
}

const collator = new Intl.Collator('ro', { numeric: true, sensitivity: 'base' });

/** Named utilities first, then the generic ones, each part in Romanian order. */
export function compareUtilityNames(a: string, b: string): number {
  return Number(isGenericName(a)) - Number(isGenericName(b)) || collator.compare(a, b);
}

export type AnomalyKind = 'decrease' | 'spike' | 'zero';

export interface Anomaly {
  kind: AnomalyKind;
  message: string;
}

const quantity = (value: number, unit: string) => `${formatDecimal(value, 3)} ${unit}`;

function median(values: readonly number[]): number {
  const sorted = [...values].sort((a, b) => a - b);
  const middle = Math.floor(sorted.length / 2);
  return sorted.length % 2 === 1 ? (sorted[middle] ?? 0) : ((sorted[middle - 1] ?? 0) + (sorted[middle] ?? 0)) / 2;
}

/** A month that looks wrong against the apartment's earlier months of the same utility. */
export function readingAnomaly(current: number | null, previous: number | null, consumption: number, history: readonly number[], unit: string): Anomaly | null {
  if (current !== null && previous !== null && current < previous - 0.000001)
    return { kind: 'decrease', message: `Indexul a scăzut: ${quantity(current, unit)} după ${quantity(previous, unit)}. Contor schimbat sau citire greșită.` };
  const usual = history.filter((value) => value > 0);
  if (usual.length < 3) return null;
  const m = median(usual);
  if (m > 0 && consumption > 3 * m && consumption - m > 2) {
    const ratio = (consumption / m).toFixed(1).replace('.', ',');
    return { kind: 'spike', message: `Consum de ${quantity(consumption, unit)}, de ${ratio} ori peste obișnuitul apartamentului (${quantity(m, unit)}).` };
  }
  if (consumption === 0 && m > 1) return { kind: 'zero', message: `Consum zero, deși apartamentul consumă de obicei ${quantity(m, unit)} pe lună.` };
  return null;
}

export const ANOMALY_LABELS: Readonly<Record<AnomalyKind, string>> = {
  decrease: 'index în scădere',
  spike: 'consum neobișnuit',
  zero: 'consum zero',
};

export interface HistoryLine extends HistoryRow {
  anomaly: Anomaly | null;
}

export interface UtilitySeries {
  utilityId: number;
  utility: string;
  unit: string;
  lines: HistoryLine[];
  /** In thousandths, so the sum of 3-decimal quantities stays exact. */
  totalMilli: number;
  average: number | null;
}

const milli = (value: number) => Math.round(value * 1000);

/** The rows by period, each utility's months checked against that utility's earlier months. */
export function historyLines(rows: readonly HistoryRow[]): HistoryLine[] {
  const ordered = [...rows].sort((a, b) => periodIndex(a.year, a.month) - periodIndex(b.year, b.month) || compareUtilityNames(a.utility, b.utility));
  const earlier = new Map<number, number[]>();
  return ordered.map((row) => {
    const seen = earlier.get(row.utilityId) ?? [];
    const anomaly = readingAnomaly(row.currentIndex, row.previousIndex, row.consumption, seen, row.unit);
    earlier.set(row.utilityId, [...seen, row.consumption]);
    return { ...row, anomaly };
  });
}

export function utilitySeries(lines: readonly HistoryLine[]): UtilitySeries[] {
  const byUtility = new Map<number, UtilitySeries>();
  for (const line of lines) {
    let series = byUtility.get(line.utilityId);
    if (!series) {
      series = { utilityId: line.utilityId, utility: line.utility, unit: line.unit, lines: [], totalMilli: 0, average: null };
      byUtility.set(line.utilityId, series);
    }
    series.lines.push(line);
    series.totalMilli += milli(line.consumption);
  }
  for (const series of byUtility.values()) {
    const averages = series.lines.flatMap((line) => (line.buildingAverage === null ? [] : [milli(line.buildingAverage)]));
    series.average = averages.length === 0 ? null : Math.round(averages.reduce((a, b) => a + b, 0) / averages.length) / 1000;
  }
  return [...byUtility.values()].sort((a, b) => compareUtilityNames(a.utility, b.utility));
}

export function sumConsumption(lines: readonly HistoryLine[]): number {
  return lines.reduce((total, line) => total + milli(line.consumption), 0) / 1000;
}

export const READING_SOURCE_LABELS: Readonly<Record<string, string>> = {
  admin: 'Admin',
  self_reading: 'Autocitire',
  import: 'Import',
  convention: 'Convenție',
};

export function readingSourceLabel(source: string): string {
  return READING_SOURCE_LABELS[source] ?? 'Necunoscut';
}

export function matchesUtility(line: HistoryLine, utilityId: string): boolean {
  return utilityId === '' || String(line.utilityId) === utilityId;
}

/** How many apartment meters an apartment has (distributor meters are not the apartment's). */
export async function countApartmentMeters(apartmentId: number, signal?: AbortSignal): Promise<number> {
  const rows = await ApiClient.get<unknown>('/meters', { apartment_id: apartmentId, per_page: 0 }, signal);
  const list = Array.isArray(rows) ? rows : [];
  return list.filter((meter) => {
    const item = meter && typeof meter === 'object' ? (meter as Record<string, unknown>) : {};
    return item.scope !== 'distributor' && item.is_active !== false;
  }).length;
}
