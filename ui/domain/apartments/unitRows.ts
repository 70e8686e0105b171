import { formatDecimal, formatMoney, toNumber } from '../../core/format';
import { compareApartmentNumbers, foldText } from '../../core/text';
import type { Unit, UnitResident, UnitType } from './apartmentTypes';

/** Below this a balance is settled: rounding never shows as a debt or a credit. */
export const ZERO_TOLERANCE = 0.005;
export const DASH = '—';

/** One grid row, derived once per unit. */
export interface UnitRow {
  unit: Unit;
  id: number;
  number: string;
  type: UnitType;
  owner: string;
  others: number;
  currentResidents: number;
  building: string;
  buildingId: number | null;
  staircase: string;
  staircaseId: number | null;
  floor: number | null;
  rooms: number | null;
  surface: number;
  shares: number;
  persons: number;
  balance: number;
  paperless: boolean;
  search: string;
}

export function isCurrentResident(resident: UnitResident, today: string): boolean {
  if (resident.status === 'rejected') return false;
  return !resident.move_out_date || resident.move_out_date > today;
}

function ownerOf(current: UnitResident[], fallback: string | null | undefined): string {
  const pick =
    current.find((r) => r.is_owner) ??
    current.find((r) => r.is_primary_contact) ??
    current.find((r) => r.quality === 'owner') ??
    current[0];
  const name = pick?.name?.trim();
  if (name) return name;
  // The local service keeps the owner's name on the unit until the residents register lists people.
  const stored = fallback?.trim();
  return stored ? stored : DASH;
}

function integerOrNull(value: unknown): number | null {
  if (value === null || value === undefined || value === '') return null;
  const n = toNumber(value);
  return Number.isFinite(n) ? Math.trunc(n) : null;
}

export function toUnitRow(unit: Unit, today: string): UnitRow {
  const residents = unit.residents ?? [];
  const current = residents.filter((r) => isCurrentResident(r, today));
  const building = unit.staircase?.building ?? unit.building ?? null;
  const owner = ownerOf(current, unit.owner_name);
  const counted = current.length || (owner !== DASH ? 1 : 0);
  return {
    unit,
    id: unit.id,
    number: String(unit.number ?? ''),
    type: unit.type === 'commercial' ? 'commercial' : 'apartment',
    owner,
    others: Math.max(0, current.length - 1),
    currentResidents: counted,
    building: building?.name ?? DASH,
    buildingId: building?.id ?? unit.building_id ?? null,
    // A building without staircases keeps its units on an unnamed one, which reads as none.
    staircase: unit.staircase?.name?.trim() || DASH,
    staircaseId: unit.staircase?.id ?? unit.staircase_id ?? null,
    floor: integerOrNull(unit.floor),
    rooms: integerOrNull(unit.rooms),
    surface: toNumber(unit.surface_mp),
    shares: toNumber(unit.shares),
    persons: toNumber(unit.person_count),
    balance: toNumber(unit.balance),
    paperless: unit.paperless_slips === true,
    search: foldText([unit.number, owner === DASH ? '' : owner, ...residents.map((r) => r.name ?? '')].join(' ')),
  };
}

export function floorLabel(floor: number | null): string {
  if (floor === null) return DASH;
  if (floor === 0) return 'Parter';
  if (floor === -1) return 'Demisol';
  if (floor < -1) return `Subsol ${Math.abs(floor)}`;
  return String(floor);
}

export const surfaceLabel = (surface: number): string => (surface === 0 ? DASH : formatDecimal(surface, 2));
export const sharesLabel = (shares: number): string => (shares === 0 ? DASH : `${formatDecimal(shares, 4)}%`);

export function balanceLabel(balance: number): string {
  if (Math.abs(balance) < ZERO_TOLERANCE) return DASH;
  return formatMoney(balance);
}

export type BalanceState = 'debt' | 'credit' | 'settled';

export function balanceState(balance: number): BalanceState {
  if (balance > ZERO_TOLERANCE) return 'debt';
  if (balance < -ZERO_TOLERANCE) return 'credit';
  return 'settled';
}

export function balanceTooltip(balance: number): string {
  const state = balanceState(balance);
  if (state === 'debt') return `Restanță către asociație: ${formatMoney(balance)} lei`;
  if (state === 'credit') return `Credit în favoarea proprietarului: ${formatMoney(-balance)} lei`;
  return 'La zi';
}

const collator = new Intl.Collator('ro', { numeric: true, sensitivity: 'base' });

/** Names in the ro collation, with "—" after everything. */
export function comparePlaceNames(a: string, b: string): number {
  if (a === b) return 0;
  if (a === DASH) return 1;
  if (b === DASH) return -1;
  return collator.compare(a, b);
}

/** Building, then staircase, then number: the register's grouped order. */
export function compareDefaultOrder(a: UnitRow, b: UnitRow): number {
  return (
    comparePlaceNames(a.building, b.building) ||
    comparePlaceNames(a.staircase, b.staircase) ||
    compareApartmentNumbers(a.number, b.number)
  );
}

const LEADING_PLACE_WORD = /^(bloc|scara|sc\.|sc)\s+/;

/** A building or staircase name without its leading "Bloc"/"Scara"/"Sc." word. */
export function bareName(name: string): string {
  const folded = foldText(name.trim());
  const match = LEADING_PLACE_WORD.exec(folded);
  return match ? name.trim().slice(match[0].length).trim() : name.trim();
}

export function placeLabel(row: Pick<UnitRow, 'building' | 'staircase'>): string {
  if (row.building === DASH) return DASH;
  const building = bareName(row.building);
  if (row.staircase === DASH) return building;
  const staircase = bareName(row.staircase);
  return foldText(staircase) === foldText(building) ? building : `${building} · ${staircase}`;
}

/** "Bloc A · Scara 1" as the register stores them; the building alone when it has no staircases. */
export function placeTitle(row: Pick<UnitRow, 'building' | 'staircase'>): string {
  return row.staircase === DASH ? row.building : `${row.building} · ${row.staircase}`;
}

function prefixed(word: string, name: string): string {
  return foldText(name).startsWith(foldText(word)) ? name : `${word} ${name}`;
}

export function groupLabel(row: Pick<UnitRow, 'building' | 'staircase'>): string {
  if (row.building === DASH) return 'Fără bloc';
  if (row.staircase === DASH) return prefixed('Bloc', row.building);
  return `${prefixed('Bloc', row.building)} · ${prefixed('Scara', row.staircase)}`;
}

export const groupKey = (row: Pick<UnitRow, 'building' | 'staircase'>): string => `${row.building}\u0000${row.staircase}`;
