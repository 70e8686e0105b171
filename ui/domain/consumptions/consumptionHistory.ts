import { toPagedResult } from '../../core/ApiClient';
import { toNumber } from '../../core/format';
import type { MeterRecord } from '../meters/meterTypes';
import { periodIndex } from '../../core/dates';
import { consumptionHistory, listMeters } from '../meters/meterCalls';
import { compareUtilityTypes, isApartmentMeter, utilityDisplayName, utilityUnit } from '../meters/meterLabels';
import { readingAnomaly, type ReadingAnomaly } from '../meters/readingAnomaly';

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
    utility: utilityDisplayName(trimmed(raw.utility_name)),
    unit: utilityUnit(trimmed(raw.utility_unit)),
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
  const rows: unknown[] = await consumptionHistory(apartmentId, months, signal);
  return rows.filter((row): row is Record<string, unknown> => Boolean(row) && typeof row === 'object').map(toHistoryRow);
}

export const ANOMALY_LABELS: Readonly<Record<ReadingAnomaly['kind'], string>> = {
  decrease: 'index în scădere',
  spike: 'consum neobișnuit',
  zero: 'consum zero',
};

export interface HistoryLine extends HistoryRow {
  anomaly: ReadingAnomaly | null;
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
  const ordered = [...rows].sort((a, b) => periodIndex(a.year, a.month) - periodIndex(b.year, b.month) || compareUtilityTypes({ name: a.utility }, { name: b.utility }));
  const earlier = new Map<number, number[]>();
  return ordered.map((row) => {
    const seen = earlier.get(row.utilityId) ?? [];
    const anomaly = readingAnomaly({ current: row.currentIndex, previous: row.previousIndex, consumption: row.consumption, history: seen, unit: row.unit });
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
  return [...byUtility.values()].sort((a, b) => compareUtilityTypes({ name: a.utility }, { name: b.utility }));
}

export function sumConsumption(lines: readonly HistoryLine[]): number {
  return lines.reduce((total, line) => total + milli(line.consumption), 0) / 1000;
}

export function matchesUtility(line: HistoryLine, utilityId: string): boolean {
  return utilityId === '' || String(line.utilityId) === utilityId;
}

/** How many apartment meters an apartment has (distributor meters are not the apartment's). */
export async function countApartmentMeters(apartmentId: number, signal?: AbortSignal): Promise<number> {
  // The list may come whole or in the paged shape.
  const meters = toPagedResult<MeterRecord>(await listMeters(apartmentId, signal)).data;
  return meters.filter(isApartmentMeter).length;
}
