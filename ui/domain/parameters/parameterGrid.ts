import { parseDecimal } from '../../core/parseDecimal';
import { roundTo } from '../../core/format';
import { areaLabel } from '../apartments/apartmentCatalogue';
import type { ParameterChange, ParameterRow } from './parameterCalls';
import { PARAMETER_KEYS, type ParameterKey } from './parameterKeys';

/** (apartment, parameter) → the new value. */
export type PendingChanges = ReadonlyMap<string, number>;

export function cellKey(apartmentId: number, key: ParameterKey): string {
  return `${apartmentId}:${key}`;
}

const SAME = 0.00005;

export type CellEntry = { kind: 'unchanged' } | { kind: 'value'; value: number } | { kind: 'error'; message: string };

/** Reads what was typed in a cell; empty leaves the value as it was. */
export function readCell(key: ParameterKey, text: string): CellEntry {
  if (text.trim() === '') return { kind: 'unchanged' };
  const value = parseDecimal(text);
  if (value === null) return { kind: 'error', message: 'Scrie un număr.' };
  if (value < 0) return { kind: 'error', message: 'Valoarea nu poate fi negativă.' };
  if (key === 'quota' && value > 100) return { kind: 'error', message: 'Cota-parte indiviză nu poate depăși 100%.' };
  if ((key === 'persons' || key === 'radiator_elements') && !Number.isInteger(value))
    return { kind: 'error', message: 'Trebuie să fie un număr întreg (fără zecimale).' };
  if ((key === 'surface_total' || key === 'surface_useful') && value <= 0) return { kind: 'error', message: 'Suprafața trebuie să fie mai mare decât 0.' };
  return { kind: 'value', value: roundTo(value, 4) };
}

/** Records a value; one equal to the stored value is no change at all. */
export function withChange(pending: PendingChanges, row: ParameterRow, key: ParameterKey, value: number): Map<string, number> {
  const next = new Map(pending);
  if (Math.abs(value - row.values[key]) < SAME) next.delete(cellKey(row.apartment_id, key));
  else next.set(cellKey(row.apartment_id, key), value);
  return next;
}

export function shownValue(pending: PendingChanges, row: ParameterRow, key: ParameterKey): number {
  return pending.get(cellKey(row.apartment_id, key)) ?? row.values[key];
}

export function pendingList(pending: PendingChanges): ParameterChange[] {
  return [...pending].map(([cell, value]) => {
    const [apartment, key] = cell.split(':');
    return { apartment_id: Number(apartment), param_key: key as ParameterKey, value };
  });
}

/** The loaded rows with the saved values written in. */
export function applyChanges(rows: readonly ParameterRow[], pending: PendingChanges): ParameterRow[] {
  return rows.map((row) => {
    const values = { ...row.values };
    let changed = false;
    for (const key of PARAMETER_KEYS) {
      const value = pending.get(cellKey(row.apartment_id, key));
      if (value !== undefined) {
        values[key] = value;
        changed = true;
      }
    }
    return changed ? { ...row, values } : row;
  });
}

export function columnTotals(rows: readonly ParameterRow[], pending: PendingChanges): Record<ParameterKey, number> {
  const totals = Object.fromEntries(PARAMETER_KEYS.map((key) => [key, 0])) as Record<ParameterKey, number>;
  for (const row of rows) for (const key of PARAMETER_KEYS) totals[key] += shownValue(pending, row, key);
  for (const key of PARAMETER_KEYS) totals[key] = roundTo(totals[key], 4);
  return totals;
}

export interface ParameterFilters {
  buildingId: number | null;
  staircaseId: number | null;
  search: string;
}

export function filterParameterRows(rows: readonly ParameterRow[], filters: ParameterFilters): ParameterRow[] {
  const search = filters.search.trim().toLowerCase();
  return rows.filter(
    (row) =>
      (filters.buildingId === null || row.building_id === filters.buildingId) &&
      (filters.staircaseId === null || row.staircase_id === filters.staircaseId) &&
      (search === '' || row.number.toLowerCase().includes(search)),
  );
}

export interface RowGroup {
  key: string;
  label: string;
  rows: ParameterRow[];
}

/** Rows banded by building and staircase, in the order they first appear. */
export function groupRows(rows: readonly ParameterRow[]): RowGroup[] {
  const groups = new Map<string, RowGroup>();
  for (const row of rows) {
    const key = `${row.building_id ?? ''}|${row.staircase_id ?? ''}`;
    let group = groups.get(key);
    if (!group) {
      group = { key, label: areaLabel(row.building_name, row.staircase_name) || 'Fără bloc', rows: [] };
      groups.set(key, group);
    }
    group.rows.push(row);
  }
  return [...groups.values()];
}

/** "2026-11-01" for a month input's "2026-11". */
export function firstDayOf(month: string): string {
  return `${month}-01`;
}
