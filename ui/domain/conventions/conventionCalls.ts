import { ApiClient } from '../../core/ApiClient';
import { toNumber } from '../../core/format';
import { listUtilityTypes } from '../meters/meterCalls';
import { sortUtilityTypes, utilityDisplayName, utilityUnit } from '../meters/meterLabels';
import { toConvention, toPreview, type Convention, type MonthState, type Preview } from './conventionTypes';

const items = (value: unknown): Record<string, unknown>[] =>
  Array.isArray(value) ? value.filter((item): item is Record<string, unknown> => Boolean(item) && typeof item === 'object') : [];

export async function listConventions(signal?: AbortSignal): Promise<Convention[]> {
  return items(await ApiClient.get<unknown>('/consumption-conventions', { status: 'all' }, signal)).map(toConvention);
}

export async function listApartmentConventions(apartmentId: number, signal?: AbortSignal): Promise<Convention[]> {
  return items(await ApiClient.get<unknown>(`/apartments/${apartmentId}/consumption-conventions`, { status: 'all' }, signal)).map(toConvention);
}

/** Each apartment's state for a utility month: read, on a convention, or missing. */
export async function loadMonthStates(month: string, utilityTypeId: number, signal?: AbortSignal): Promise<Map<number, MonthState>> {
  const [year, number] = month.split('-').map(Number);
  const rows = items(await ApiClient.get<unknown>('/consumption-conventions/effective', { year, month: number, utility_type_id: utilityTypeId }, signal));
  const states = new Map<number, MonthState>();
  for (const row of rows) {
    const state = row.state === 'reading' || row.state === 'convention' ? row.state : 'missing';
    states.set(toNumber(row.apartment_id), state);
  }
  return states;
}

export async function previewConventions(body: Record<string, unknown>): Promise<Preview> {
  return toPreview(await ApiClient.post<unknown>('/consumption-conventions/preview', body));
}

export async function createConventions(body: Record<string, unknown>): Promise<{ created: number; skipped: number }> {
  const answer = (await ApiClient.post<{ created?: unknown; skipped?: unknown }>('/consumption-conventions/bulk', body)) ?? {};
  return { created: toNumber(answer.created), skipped: Array.isArray(answer.skipped) ? answer.skipped.length : 0 };
}

export async function editConvention(id: number, body: Record<string, unknown>): Promise<void> {
  await ApiClient.put(`/consumption-conventions/${id}`, body);
}

export async function endConvention(id: number, endMonth: string, reason: string): Promise<void> {
  await ApiClient.post(`/consumption-conventions/${id}/end`, { end_month: endMonth, ...(reason.trim() ? { reason: reason.trim() } : {}) });
}

export async function deleteConvention(id: number): Promise<void> {
  await ApiClient.delete(`/consumption-conventions/${id}`);
}

/** Meter types as the convention sheet offers them, in the meter screens' order. */
export async function listUtilityChoices(signal?: AbortSignal): Promise<{ id: number; name: string; unit: string }[]> {
  const types = await listUtilityTypes(signal);
  return sortUtilityTypes(types.map((type) => ({ id: toNumber(type.id), name: utilityDisplayName(type.name), unit: utilityUnit(type.unit) })));
}
