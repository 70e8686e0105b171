import { compareApartmentNumbers, foldText } from '../../core/text';
import type { Unit } from '../apartments/apartmentTypes';

const DASH = '—';

/** A unit as the declarations grid and the import wizard use it. */
export interface DeclarationUnit {
  id: number;
  number: string;
  owner: string;
  building: string;
  staircase: string;
  /** Persons declared now. */
  persons: number;
  search: string;
}

export function toDeclarationUnit(unit: Unit): DeclarationUnit {
  const residents = (unit.residents ?? []).filter((r) => r.status !== 'rejected');
  const owner = residents.find((r) => r.is_owner)?.name ?? residents[0]?.name ?? unit.owner_name ?? DASH;
  const building = unit.building?.name ?? unit.staircase?.building?.name ?? DASH;
  const staircase = unit.staircase?.name?.trim() || DASH;
  const persons = Math.max(0, Math.round(Number(unit.person_count ?? 0) || 0));
  const number = String(unit.number);
  return {
    id: unit.id,
    number,
    owner: owner || DASH,
    building,
    staircase,
    persons,
    search: foldText([number, owner, building, staircase].join(' ')),
  };
}

export function declarationUnits(units: Unit[]): DeclarationUnit[] {
  return units.map(toDeclarationUnit).sort((a, b) => compareApartmentNumbers(a.number, b.number));
}

/** A typed persons value: a whole number 0…50, else null. */
export function typedPersons(text: string): number | null {
  const trimmed = text.trim();
  if (!/^\d+$/.test(trimmed)) return null;
  const value = Number(trimmed);
  return value <= 50 ? value : null;
}
