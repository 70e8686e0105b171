import { ApiClient } from '../../core/ApiClient';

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
