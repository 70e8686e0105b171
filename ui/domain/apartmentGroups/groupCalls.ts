import { ApiClient } from '../../core/ApiClient';
import { toApartmentGroup, type ApartmentGroup, type GroupKind } from './apartmentGroup';

export async function loadGroups(signal?: AbortSignal): Promise<ApartmentGroup[]> {
  const rows = await ApiClient.get<unknown>('/apartment-groups', undefined, signal);
  return (Array.isArray(rows) ? rows : []).map((row) => toApartmentGroup(row as Record<string, unknown>));
}

export interface GroupBody {
  name: string;
  kind: GroupKind;
  apartment_ids: number[];
}

export async function createGroup(body: GroupBody): Promise<void> {
  await ApiClient.post('/apartment-groups', body);
}

export async function saveGroup(id: number, body: GroupBody): Promise<void> {
  await ApiClient.put(`/apartment-groups/${id}`, body);
}

export async function setGroupMembers(id: number, apartmentIds: readonly number[]): Promise<void> {
  await ApiClient.put(`/apartment-groups/${id}`, { apartment_ids: apartmentIds });
}

export async function removeGroup(id: number): Promise<void> {
  await ApiClient.delete(`/apartment-groups/${id}`);
}
