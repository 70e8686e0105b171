import { ApiClient } from '../../core/ApiClient';
import { readAll } from '../../core/readList';
import { toUnitMeter, toUtilityType, type UnitMeter, type UtilityType } from './meterCards';

const records = (rows: unknown[]): Record<string, unknown>[] =>
  rows.filter((row): row is Record<string, unknown> => Boolean(row) && typeof row === 'object');

/** Every meter of the unit, in use or not. */
export async function listUnitMeters(unitId: number, signal?: AbortSignal): Promise<UnitMeter[]> {
  const rows = await readAll<unknown>('/meters', { apartment_id: unitId, status: 'all' }, { signal, pageSize: 100 });
  return records(rows).flatMap((row) => toUnitMeter(row) ?? []);
}

export async function listUtilityTypes(signal?: AbortSignal): Promise<UtilityType[]> {
  const rows = await readAll<unknown>('/utility-types', {}, { signal });
  return records(rows).flatMap((row) => toUtilityType(row) ?? []);
}

export async function addMeter(unitId: number, payload: Record<string, unknown>): Promise<void> {
  await ApiClient.post('/meters', { ...payload, apartment_id: unitId });
}

export async function correctMeter(meterId: number, payload: Record<string, unknown>): Promise<void> {
  await ApiClient.put(`/meters/${meterId}`, payload);
}

export async function replaceMeter(meterId: number, payload: Record<string, unknown>): Promise<void> {
  await ApiClient.post(`/meters/${meterId}/replace`, payload);
}

export async function deactivateMeter(meterId: number, payload: Record<string, unknown>): Promise<void> {
  await ApiClient.post(`/meters/${meterId}/deactivate`, payload);
}

export async function recordReading(meterId: number, payload: Record<string, unknown>): Promise<void> {
  await ApiClient.post(`/meters/${meterId}/readings`, payload);
}
