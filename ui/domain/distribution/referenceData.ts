import { compareApartmentNumbers, foldText } from '../../core/text';
import { areaLabel } from '../apartments/apartmentCatalogue';
import { listApartments } from '../apartments/apartmentCalls';
import type { ApartmentGroup } from '../apartmentGroups/apartmentGroup';
import { loadGroups } from '../apartmentGroups/groupCalls';
import { loadColumns } from '../expenseColumns/expenseColumnCalls';
import { loadStaircases } from '../staircases/staircaseCalls';
import { ApiClient } from '../../core/ApiClient';
import { normaliseMethod, type MethodKey } from './distributionTypes';

export interface AreaApartment {
  id: number;
  number: string;
  staircaseId: number | null;
  buildingId: number | null;
  /** "Bloc M5 · Scara A", or "Fără scară". */
  area: string;
  search: string;
}

export interface ReferenceColumn {
  id: number;
  name: string;
  method: MethodKey;
  utility_type_id: number | null;
  is_active: boolean;
}

export interface ReferenceData {
  columns: ReferenceColumn[];
  apartments: AreaApartment[];
  buildings: { id: number; name: string }[];
  staircases: { id: number; label: string }[];
  groups: ApartmentGroup[];
  utilityTypes: { id: number; name: string }[];
  /** Groups or staircases failed: lines on them show generic names. */
  areasFailed: boolean;
  /** Apartment id → "Bloc M5 · Scara A", since numbers repeat from one staircase to the next. */
  areaOf: ReadonlyMap<number, string>;
}

function staircaseLabel(name: string, building: string): string {
  return areaLabel(building, name) || 'Scară';
}

/**
 * Columns, apartments, staircases, groups and meter types, for the line editor and the area names. The register
 * comes in many pages on a large association: a screen that is left or rebuilt stops asking for the rest.
 */
export async function loadReferenceData(signal?: AbortSignal): Promise<ReferenceData> {
  const [columns, units, utility] = await Promise.all([
    loadColumns(signal),
    listApartments(signal ? { signal } : {}),
    ApiClient.get<unknown>('/utility-types', { per_page: 999 }, signal),
  ]);
  const [staircases, groups] = await Promise.allSettled([loadStaircases(), loadGroups(signal)]);
  const buildings = new Map<number, string>();
  const apartments = units.map((unit): AreaApartment => {
    const number = unit.number == null || String(unit.number).trim() === '' ? '—' : String(unit.number);
    const buildingId = unit.building_id ?? unit.building?.id ?? unit.staircase?.building?.id ?? null;
    const buildingName = unit.building?.name ?? unit.staircase?.building?.name ?? null;
    if (buildingId !== null) buildings.set(buildingId, buildingName ?? 'Bloc');
    const area = areaLabel(buildingName, unit.staircase?.name) || 'Fără scară';
    return { id: unit.id, number, staircaseId: unit.staircase_id ?? unit.staircase?.id ?? null, buildingId, area, search: foldText(`${number} ${area}`) };
  });
  apartments.sort((a, b) => compareApartmentNumbers(a.number, b.number));
  const types = Array.isArray(utility) ? (utility as { id: number; name?: string | null }[]) : [];
  return {
    columns: columns.map((column) => ({
      id: column.id,
      name: column.name.trim() === '' ? 'Fără denumire' : column.name,
      method: normaliseMethod(column.distribution_method),
      utility_type_id: column.utility_type_id,
      is_active: column.is_active,
    })),
    apartments,
    buildings: [...buildings].map(([id, name]) => ({ id, name })),
    staircases: staircases.status === 'fulfilled' ? staircases.value.map((item) => ({ id: item.id, label: staircaseLabel(item.name, item.building_name) })) : [],
    groups: groups.status === 'fulfilled' ? groups.value : [],
    utilityTypes: types.map((type) => ({ id: type.id, name: type.name?.trim() ? type.name : 'Contor' })),
    areasFailed: staircases.status === 'rejected' || groups.status === 'rejected',
    areaOf: new Map(apartments.map((apartment) => [apartment.id, apartment.area])),
  };
}

/** The apartments an area covers. */
export function apartmentsInArea(data: ReferenceData, areaType: string, areaId: number | null, chosen: readonly number[]): AreaApartment[] {
  switch (areaType) {
    case 'building':
      return data.apartments.filter((apartment) => apartment.buildingId === areaId);
    case 'staircase':
      return data.apartments.filter((apartment) => apartment.staircaseId === areaId);
    case 'section':
    case 'group': {
      const members = new Set(data.groups.find((group) => group.id === areaId)?.apartments.map((member) => member.id) ?? []);
      return data.apartments.filter((apartment) => members.has(apartment.id));
    }
    case 'apartments': {
      const picked = new Set(chosen);
      return data.apartments.filter((apartment) => picked.has(apartment.id));
    }
    default:
      return data.apartments;
  }
}
