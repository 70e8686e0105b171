import { ApiClient } from '../../core/ApiClient';
import { toResident, type Resident } from './residentRecords';

const unitPath = (unitId: number) => `/apartments/${unitId}`;

export async function listResidents(unitId: number, signal?: AbortSignal): Promise<Resident[]> {
  const items = await ApiClient.get<unknown>(`${unitPath(unitId)}/residents`, { include_moved_out: 1 }, signal);
  if (!Array.isArray(items)) return [];
  return items.flatMap((item) => {
    const resident = item && typeof item === 'object' ? toResident(item as Record<string, unknown>) : null;
    return resident ? [resident] : [];
  });
}

export async function addResident(unitId: number, payload: Record<string, unknown>): Promise<number> {
  const answer = await ApiClient.post<{ id: number }>(`${unitPath(unitId)}/residents`, payload);
  return answer.id;
}

export async function updateResident(unitId: number, residentId: number, payload: Record<string, unknown>): Promise<void> {
  await ApiClient.put(`${unitPath(unitId)}/residents/${residentId}`, payload);
}

export async function moderateResident(unitId: number, residentId: number, action: 'approve' | 'reject'): Promise<void> {
  await ApiClient.post(`${unitPath(unitId)}/residents/${residentId}/moderate`, { action });
}

/** Clears the other primary contacts one after the other, as the service's answer order is not relied on. */
export async function clearPrimaries(unitId: number, others: Resident[]): Promise<void> {
  for (const other of others) await updateResident(unitId, other.id, { is_primary_contact: false });
}

export interface Ownership {
  owners: { name: string; share: unknown; isPrimary: boolean }[];
  tenants: { name: string; phone: string }[];
}

const rows = (value: unknown): Record<string, unknown>[] =>
  Array.isArray(value) ? value.filter((v): v is Record<string, unknown> => Boolean(v) && typeof v === 'object') : [];

export async function loadOwnership(unitId: number, signal?: AbortSignal): Promise<Ownership> {
  const answer = await ApiClient.get<unknown>(`${unitPath(unitId)}/ownership`, undefined, signal);
  const data = answer && typeof answer === 'object' ? (answer as Record<string, unknown>) : {};
  return {
    owners: rows(data.owners).map((o) => ({
      name: String(o.name ?? ''),
      share: o.ownership_share,
      isPrimary: o.is_primary_contact === true,
    })),
    tenants: rows(data.tenants).map((t) => ({ name: String(t.name ?? ''), phone: typeof t.phone === 'string' ? t.phone : '' })),
  };
}

export interface PartyValues {
  lastName: string;
  firstName: string;
  share: string;
  phone: string;
}

export async function addCoOwner(unitId: number, body: Record<string, unknown>): Promise<void> {
  await ApiClient.post(`${unitPath(unitId)}/co-owners`, body);
}

export async function addTenant(unitId: number, body: Record<string, unknown>): Promise<void> {
  await ApiClient.post(`${unitPath(unitId)}/tenants`, body);
}
