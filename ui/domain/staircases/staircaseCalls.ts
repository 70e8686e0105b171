import { ApiClient } from '../../core/ApiClient';
import { readAll } from '../../core/readList';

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

export interface BuildingItem {
  id: number;
  name: string;
}

/** Every building, with or without staircases and units. */
export function loadBuildings(): Promise<BuildingItem[]> {
  return readAll<BuildingItem>('/buildings', {});
}
