import { errorMessage } from '../../core/errorMessage';
import { compareApartmentNumbers, foldText } from '../../core/text';
import type { StaircaseItem } from '../staircases/staircaseCalls';
import type { Unit } from './apartmentTypes';

export interface CatalogueApartment {
  id: number;
  number: string;
  staircaseId: number | null;
  /** "Bloc M5 · Scara A" */
  area: string;
  /** Folded number and area, for the picker's search. */
  search: string;
}

export interface CatalogueStaircase {
  id: number;
  label: string;
}

export type CatalogueState =
  | { status: 'idle' | 'loading' }
  | { status: 'ready'; staircases: CatalogueStaircase[]; apartments: CatalogueApartment[] }
  | { status: 'error'; message: string };

export const CATALOGUE_FAILED = 'Nu am putut încărca scările și apartamentele.';

/** "M5" → "Bloc M5", while "Bloc M5" stays as it is. */
function prefixed(word: string, name: string | null | undefined): string {
  const text = (name ?? '').trim();
  if (text === '') return '';
  return foldText(text).startsWith(foldText(word)) ? text : `${word} ${text}`;
}

export function areaLabel(building: string | null | undefined, staircase: string | null | undefined): string {
  return [prefixed('Bloc', building), prefixed('Scara', staircase)].filter((part) => part !== '').join(' · ');
}

export function toCatalogueStaircase(item: StaircaseItem): CatalogueStaircase {
  const staircase = prefixed('Scara', item.name);
  return { id: item.id, label: staircase === '' ? 'Scară' : [prefixed('Bloc', item.building_name), staircase].filter(Boolean).join(' · ') };
}

export function toCatalogueApartment(unit: Unit): CatalogueApartment {
  const number = unit.number == null || String(unit.number).trim() === '' ? '—' : String(unit.number);
  const area = areaLabel(unit.building?.name, unit.staircase?.name);
  return {
    id: unit.id,
    number,
    staircaseId: unit.staircase_id ?? unit.staircase?.id ?? null,
    area,
    search: foldText(`${number} ${area}`),
  };
}

export function buildCatalogue(units: readonly Unit[], staircases: readonly StaircaseItem[]): Extract<CatalogueState, { status: 'ready' }> {
  return {
    status: 'ready',
    staircases: staircases.map(toCatalogueStaircase),
    apartments: units.map(toCatalogueApartment).sort((a, b) => compareApartmentNumbers(a.number, b.number)),
  };
}

export function catalogueError(error: unknown): Extract<CatalogueState, { status: 'error' }> {
  return { status: 'error', message: errorMessage(error, CATALOGUE_FAILED) };
}

/** The apartments a picker offers: those of the chosen staircases, or all when none is chosen. */
export function apartmentsOnStaircases(apartments: readonly CatalogueApartment[], staircaseIds: readonly number[]): CatalogueApartment[] {
  if (staircaseIds.length === 0) return [...apartments];
  const chosen = new Set(staircaseIds);
  return apartments.filter((apartment) => apartment.staircaseId !== null && chosen.has(apartment.staircaseId));
}

export interface AreaChoice {
  staircaseIds: number[];
  excludedIds: number[];
}

/**
 * Toggles one staircase; an exclusion whose apartment is no longer on a chosen staircase is dropped, since it
 * could never apply (when no staircase remains chosen, every apartment is offered again and all stay).
 */
export function toggleStaircase(choice: AreaChoice, staircaseId: number, apartments: readonly CatalogueApartment[]): AreaChoice {
  const staircaseIds = choice.staircaseIds.includes(staircaseId)
    ? choice.staircaseIds.filter((id) => id !== staircaseId)
    : [...choice.staircaseIds, staircaseId];
  if (staircaseIds.length === 0) return { staircaseIds, excludedIds: choice.excludedIds };
  const offered = new Set(apartmentsOnStaircases(apartments, staircaseIds).map((apartment) => apartment.id));
  return { staircaseIds, excludedIds: choice.excludedIds.filter((id) => offered.has(id)) };
}

export const PICKER_LIMIT = 200;

export function matchApartments(apartments: readonly CatalogueApartment[], query: string): CatalogueApartment[] {
  const needle = foldText(query.trim());
  return needle === '' ? [...apartments] : apartments.filter((apartment) => apartment.search.includes(needle));
}
