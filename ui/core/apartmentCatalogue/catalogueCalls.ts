import { ApiClient } from '../ApiClient';

/** A staircase with its building's name, as `GET /messages/staircases` lists it. */
export interface StaircaseItem {
  id: number;
  name: string;
  building_name: string;
}

export async function loadStaircases(): Promise<StaircaseItem[]> {
  const answer = await ApiClient.get<unknown>('/messages/staircases');
  return Array.isArray(answer) ? (answer as StaircaseItem[]) : [];
}

/** The fields of a unit that the catalogue reads. */
export interface CatalogueUnit {
  id: number;
  number?: string | number | null;
  staircase_id?: number | null;
  staircase?: { id: number; name?: string | null } | null;
  building?: { id: number; name?: string | null } | null;
}

export async function loadCatalogueUnits(): Promise<CatalogueUnit[]> {
  const answer = await ApiClient.paged<CatalogueUnit>('/apartments', { per_page: 999 });
  return answer.data;
}
