import { foldText } from '../../core/text';
import type { DeclarationUnit } from './declarationUnits';

const APARTMENT_WORD = /^(apartamentul|apartament|apart|apt|ap|numarul|numar|nr|no)\.?\s*/;

/** "Ap. 012" → "12", "12.0" → "12", "nr 3 a" → "3a". */
export function normalizeApartment(text: string): string {
  let value = foldText(text).trim();
  for (let i = 0; i < 2; i += 1) value = value.replace(APARTMENT_WORD, '');
  value = value.replace(/[.,]0+$/, '').replace(/\s+/g, '').replace(/^0+(?=.)/, '');
  return value;
}

const PLACE_WORD = /^(blocul|bloc|bl|scara|scari|sc|corp)\.?\s*/;

/** "Bloc A" → "a", "Sc. 01" → "1"; empty matches any. */
export function normalizePlace(text: string): string {
  return foldText(text).trim().replace(PLACE_WORD, '').replace(/[^a-z0-9]/g, '').replace(/^0+(?=.)/, '');
}

const samePlace = (wanted: string, actual: string) => wanted === '' || normalizePlace(actual) === wanted;

export interface Candidates {
  ids: number[];
  problem: string | null;
}

export function candidatesFor(units: DeclarationUnit[], apartment: string, building: string, staircase: string): Candidates {
  const number = normalizeApartment(apartment);
  if (number === '') return { ids: [], problem: 'Lipsește numărul apartamentului.' };
  const sameNumber = units.filter((unit) => normalizeApartment(unit.number) === number);
  if (sameNumber.length === 0) return { ids: [], problem: 'Niciun apartament cu acest număr în asociație.' };
  const wantedBuilding = normalizePlace(building);
  const wantedStaircase = normalizePlace(staircase);
  const ids = sameNumber.filter((unit) => samePlace(wantedBuilding, unit.building) && samePlace(wantedStaircase, unit.staircase)).map((unit) => unit.id);
  return ids.length > 0 ? { ids, problem: null } : { ids, problem: 'Numărul există, dar nu în blocul sau scara indicate.' };
}

export type PersonsValue = { value: number | null; problem: string | null };

/** A persons cell: blanks dropped, the first comma read as a point, a whole number 0…50. */
export function parsePersons(text: string): PersonsValue {
  const cleaned = text.replace(/[\s\u00a0]/g, '').replace(',', '.');
  if (cleaned === '') return { value: null, problem: null };
  const value = Number(cleaned);
  if (!Number.isFinite(value)) return { value: null, problem: `„${text.trim()}” nu este un număr.` };
  if (value < 0) return { value: null, problem: 'Numărul de persoane nu poate fi negativ.' };
  if (value > 50) return { value: null, problem: 'Numărul de persoane nu poate depăși 50.' };
  if (!Number.isInteger(value)) return { value: null, problem: 'Numărul de persoane trebuie să fie întreg.' };
  return { value, problem: null };
}
