import { compareApartmentNumbers, foldText } from '../../core/text';
import { buildingLabel, prefixedLabel, staircaseLabel } from '../meters/meterLabels';
import type { ApartmentRef } from '../meters/meterTypes';
import type { MonthState } from './conventionTypes';

/** An apartment the bulk sheet can choose. */
export interface ConventionApartment {
  id: number;
  number: string;
  building: string;
  staircase: string;
  isActive: boolean;
}

export function toConventionApartment(apartment: ApartmentRef): ConventionApartment {
  return {
    id: apartment.id,
    number: apartment.number,
    building: buildingLabel(apartment),
    staircase: staircaseLabel(apartment) ?? '',
    isActive: apartment.is_active,
  };
}

const collator = new Intl.Collator('ro');

/** "Ap. 12 · Bloc M5 · Scara A": numbers repeat from one staircase to the next. */
export function apartmentName(apartment: Pick<ConventionApartment, 'number' | 'building' | 'staircase'>): string {
  const parts = [`Ap. ${apartment.number}`, prefixedLabel('Bloc', apartment.building)];
  if (apartment.staircase) parts.push(prefixedLabel('Scara', apartment.staircase));
  return parts.join(' · ');
}

/** Active apartments by building and staircase, then by number. */
export function sheetApartments(apartments: readonly ConventionApartment[]): ConventionApartment[] {
  return apartments
    .filter((apartment) => apartment.isActive)
    .sort(
      (a, b) => collator.compare(`${a.building}|${a.staircase}`, `${b.building}|${b.staircase}`) || compareApartmentNumbers(a.number, b.number),
    );
}

export interface ApartmentFilters {
  building: string;
  staircase: string;
  search: string;
}

export function filterApartments(apartments: readonly ConventionApartment[], filters: ApartmentFilters): ConventionApartment[] {
  const query = foldText(filters.search.trim()).replace(/^ap\.?\s*/, '');
  return apartments.filter(
    (apartment) =>
      (filters.building === '' || apartment.building === filters.building) &&
      (filters.staircase === '' || apartment.staircase === filters.staircase) &&
      (query === '' || foldText(apartment.number).startsWith(query)),
  );
}

export const MONTH_STATE_LABELS: Readonly<Record<MonthState | 'none', { label: string; tone: 'ok' | 'info' | 'warn' | 'neutral' }>> = {
  reading: { label: 'are citire', tone: 'ok' },
  convention: { label: 'are convenție', tone: 'info' },
  missing: { label: 'fără citire', tone: 'warn' },
  none: { label: 'fără contor', tone: 'neutral' },
};

/** The shown apartments with neither a reading nor a convention in the month, those without a meter included. */
export function withoutReading(shown: readonly ConventionApartment[], states: ReadonlyMap<number, MonthState>): number[] {
  return shown.filter((apartment) => {
    const state = states.get(apartment.id);
    return state === undefined || state === 'missing';
  }).map((apartment) => apartment.id);
}
