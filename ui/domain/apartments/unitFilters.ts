import { foldText } from '../../core/text';
import type { Situation, UnitType } from './apartmentTypes';
import { DASH, ZERO_TOLERANCE, type UnitRow } from './unitRows';

export interface UnitFilters {
  search: string;
  building: string;
  staircase: string;
  type: '' | UnitType;
  situation: Situation;
}

export const NO_FILTERS: UnitFilters = { search: '', building: '', staircase: '', type: '', situation: '' };

export function activeFilterCount(filters: UnitFilters): number {
  return (Object.keys(NO_FILTERS) as (keyof UnitFilters)[]).filter((key) => filters[key].trim() !== '').length;
}

function fitsSituation(row: UnitRow, situation: Situation): boolean {
  if (situation === 'debt') return row.balance > ZERO_TOLERANCE;
  if (situation === 'credit') return row.balance < -ZERO_TOLERANCE;
  if (situation === 'no-owner') return row.owner === DASH;
  return true;
}

export function filterRows(rows: readonly UnitRow[], filters: UnitFilters): UnitRow[] {
  const needle = foldText(filters.search.trim());
  return rows.filter(
    (row) =>
      (needle === '' || row.search.includes(needle)) &&
      (filters.building === '' || row.building === filters.building) &&
      (filters.staircase === '' || row.staircase === filters.staircase) &&
      (filters.type === '' || row.type === filters.type) &&
      fitsSituation(row, filters.situation),
  );
}

/** A chosen staircase that the new building does not have is cleared. */
export function withBuilding(filters: UnitFilters, building: string, staircasesOf: (building: string) => string[]): UnitFilters {
  const staircase = building !== '' && !staircasesOf(building).includes(filters.staircase) ? '' : filters.staircase;
  return { ...filters, building, staircase };
}
