import { ApiError } from '../../core/ApiError';
import { isPlainObject } from '../../core/apiRequest';
import { formatDecimalComma, roundTo } from '../../core/format';
import { parseDecimal } from '../../core/parseDecimal';
import type { UnitType } from './apartmentTypes';
import { DASH, type UnitRow } from './unitRows';

export interface UnitFormValues {
  number: string;
  buildingId: string;
  staircaseId: string;
  type: UnitType;
  floor: string;
  rooms: string;
  surface: number | null;
  shares: string;
  persons: string;
  isExempt: boolean;
  exemptReason: string;
  hotWaterDisconnected: boolean;
  heatingDisconnected: boolean;
  ownerLast: string;
  ownerFirst: string;
  createAccount: boolean;
  ownerEmail: string;
}

export type UnitFormField =
  | 'number'
  | 'building'
  | 'staircase'
  | 'type'
  | 'floor'
  | 'rooms'
  | 'surface'
  | 'shares'
  | 'persons'
  | 'exemptReason'
  | 'ownerLast'
  | 'ownerFirst'
  | 'ownerEmail';

export type UnitFormErrors = Partial<Record<UnitFormField | 'form', string>>;

export const NUMBER_MAX = 20;
export const OWNER_NAME_MAX = 100;
export const REASON_MAX = 500;

export const EMPTY_UNIT_FORM: UnitFormValues = {
  number: '',
  buildingId: '',
  staircaseId: '',
  type: 'apartment',
  floor: '',
  rooms: '',
  surface: null,
  shares: '',
  persons: '',
  isExempt: false,
  exemptReason: '',
  hotWaterDisconnected: false,
  heatingDisconnected: false,
  ownerLast: '',
  ownerFirst: '',
  createAccount: false,
  ownerEmail: '',
};

export function isDirty(current: UnitFormValues, initial: UnitFormValues): boolean {
  return (Object.keys(initial) as (keyof UnitFormValues)[]).some((key) => current[key] !== initial[key]);
}

/** The edit form as the unit stands: unknown surface and share stay blank. */
export function editValues(row: UnitRow): UnitFormValues {
  const unit = row.unit;
  return {
    ...EMPTY_UNIT_FORM,
    number: row.number,
    buildingId: row.buildingId === null ? '' : String(row.buildingId),
    staircaseId: row.staircaseId === null ? '' : String(row.staircaseId),
    type: row.type,
    floor: row.floor === null ? '' : String(row.floor),
    rooms: row.rooms === null ? '' : String(row.rooms),
    surface: row.surface > 0 ? row.surface : null,
    shares: row.shares > 0 ? formatDecimalComma(row.shares, 4) : '',
    persons: String(row.persons),
    isExempt: unit.is_exempt === true,
    exemptReason: unit.exempt_reason ?? '',
    hotWaterDisconnected: unit.hot_water_disconnected === true,
    heatingDisconnected: unit.heating_disconnected === true,
  };
}

const INTEGER = /^-?\d+$/;
const EMAIL = /^[^\s@]+@[^\s@]+\.[^\s@]+$/;

/** Another unit in the same place with the same number (trimmed, lower-cased). */
export interface DuplicateScope {
  rows: readonly UnitRow[];
  editingId: number | null;
  buildingName: string | null;
}

// A building without staircases keeps its units on an unnamed staircase of the service's: that is no staircase.
const rowStaircase = (row: UnitRow) => (row.staircase === DASH ? null : row.staircaseId);

function isDuplicate(values: UnitFormValues, scope: DuplicateScope): boolean {
  const number = values.number.trim().toLowerCase();
  const staircaseId = values.staircaseId === '' ? null : Number(values.staircaseId);
  return scope.rows.some((row) => {
    if (row.id === scope.editingId || row.number.trim().toLowerCase() !== number) return false;
    const other = rowStaircase(row);
    if (staircaseId !== null || other !== null) return other === staircaseId;
    if (scope.buildingName !== null) return row.building === scope.buildingName;
    return true;
  });
}

/** A building without staircases has no "scară" to name: the duplicate is in the building. */
export function duplicateNumberMessage(number: string, onStaircase: boolean): string {
  return onStaircase ? `Există deja apartamentul ${number} pe această scară.` : `Există deja apartamentul ${number} în acest bloc.`;
}

const STAIRCASE_WORDING = / pe această scară\./g;

/** The service words every duplicate number for a staircase; a unit without one hears it about its building. */
export function placeWordedError(error: unknown, values: UnitFormValues): unknown {
  if (values.staircaseId !== '' || !(error instanceof ApiError)) return error;
  const reword = (text: unknown) => (typeof text === 'string' ? text.replace(STAIRCASE_WORDING, ' în acest bloc.') : text);
  const body = isPlainObject(error.body) && isPlainObject(error.body.errors)
    ? { ...error.body, errors: Object.fromEntries(Object.entries(error.body.errors).map(([field, value]) => [field, Array.isArray(value) ? value.map(reword) : reword(value)])) }
    : error.body;
  return new ApiError(String(reword(error.message)), error.status, body);
}

function integerError(text: string, min: number, max: number, notInteger: string, outside: string): string | undefined {
  const trimmed = text.trim();
  if (trimmed === '') return undefined;
  if (!INTEGER.test(trimmed)) return notInteger;
  const n = Number(trimmed);
  return n < min || n > max ? outside : undefined;
}

export function validateUnit(
  values: UnitFormValues,
  mode: 'add' | 'edit',
  scope: DuplicateScope & { buildingsKnown: boolean; staircaseNeeded?: boolean },
): UnitFormErrors {
  const errors: UnitFormErrors = {};
  const number = values.number.trim();
  if (number === '') errors.number = 'Scrie numărul apartamentului.';
  else if ([...number].length > NUMBER_MAX) errors.number = 'Numărul nu poate depăși 20 de caractere.';
  else if (isDuplicate(values, scope)) errors.number = duplicateNumberMessage(number, values.staircaseId !== '');

  if (mode === 'add' && scope.buildingsKnown && values.buildingId === '') errors.building = 'Alege blocul.';
  // Only a building without staircases holds units directly.
  if (scope.staircaseNeeded && values.staircaseId === '') errors.staircase = 'Alege scara.';

  const floor = integerError(values.floor, -5, 100, 'Etajul e un număr întreg (0 = parter, −1 = demisol).', 'Etajul trebuie să fie între −5 și 100.');
  if (floor) errors.floor = floor;
  const rooms = integerError(values.rooms, 1, 20, 'Numărul de camere e un număr întreg.', 'Camerele: între 1 și 20.');
  if (rooms) errors.rooms = rooms;

  if (values.surface !== null && !(values.surface > 0 && values.surface <= 9999.99))
    errors.surface = 'Suprafața trebuie să fie mai mare decât 0 și cel mult 9.999,99 m² (lasă gol dacă nu o știi).';

  if (values.shares.trim() !== '') {
    const shares = parseDecimal(values.shares);
    if (shares === null) errors.shares = 'Cota-parte nu pare un număr.';
    else if (shares < 0 || shares > 100) errors.shares = 'Cota-parte trebuie să fie între 0 și 100%.';
  }

  const persons = integerError(values.persons, 0, 50, 'Persoanele declarate: un număr întreg.', 'Persoanele declarate: între 0 și 50.');
  if (persons) errors.persons = persons;

  if ([...values.exemptReason].length > REASON_MAX) errors.exemptReason = 'Motivul nu poate depăși 500 de caractere.';

  if (mode === 'add') {
    const last = values.ownerLast.trim();
    const first = values.ownerFirst.trim();
    if (last !== '' && first === '') errors.ownerFirst = 'Scrie prenumele proprietarului.';
    if (values.createAccount && last === '' && first === '') errors.ownerLast = 'Contul de acces are nevoie de numele proprietarului.';
    if (values.createAccount && !EMAIL.test(values.ownerEmail.trim())) errors.ownerEmail = 'Adresa de e-mail nu pare corectă.';
  }
  return errors;
}

const integerOrNull = (text: string): number | null => (text.trim() === '' ? null : Number(text.trim()));

export function sharesPayload(text: string): number | null {
  if (text.trim() === '') return null;
  const parsed = parseDecimal(text);
  return parsed === null ? null : roundTo(parsed, 4);
}

export function basePayload(values: UnitFormValues): Record<string, unknown> {
  const payload: Record<string, unknown> = {
    number: values.number.trim(),
    staircase_id: values.staircaseId === '' ? null : Number(values.staircaseId),
    floor: integerOrNull(values.floor),
    rooms: integerOrNull(values.rooms),
    surface_mp: values.surface,
    shares: sharesPayload(values.shares),
  };
  if (values.buildingId !== '') payload.building_id = Number(values.buildingId);
  return payload;
}

export function editPayload(values: UnitFormValues): Record<string, unknown> {
  const reason = values.exemptReason.trim();
  return {
    ...basePayload(values),
    type: values.type,
    is_exempt: values.isExempt,
    exempt_reason: values.isExempt && reason !== '' ? reason : null,
    hot_water_disconnected: values.hotWaterDisconnected,
    heating_disconnected: values.heatingDisconnected,
  };
}

export function ownerPayload(values: UnitFormValues, today: string): Record<string, unknown> {
  const last = values.ownerLast.trim();
  const payload: Record<string, unknown> = {
    first_name: values.ownerFirst.trim(),
    last_name: last === '' ? null : last,
    is_owner: true,
    is_primary_contact: true,
    quality: 'owner',
    move_in_date: today,
  };
  if (values.createAccount) {
    payload.create_account = true;
    payload.email = values.ownerEmail.trim();
  }
  return payload;
}

/** Service field → form field, for messages shown beside their fields. */
export const UNIT_SERVICE_FIELDS: Readonly<Record<string, UnitFormField>> = {
  number: 'number',
  building_id: 'building',
  staircase_id: 'staircase',
  type: 'type',
  floor: 'floor',
  rooms: 'rooms',
  surface_mp: 'surface',
  shares: 'shares',
  persons_count: 'persons',
  exempt_reason: 'exemptReason',
};
