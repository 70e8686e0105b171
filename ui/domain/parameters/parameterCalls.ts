import { ApiClient } from '../../core/ApiClient';
import { apiRequest } from '../../core/apiRequest';
import { toNumber } from '../../core/format';
import { compareApartmentNumbers } from '../../core/text';
import { PARAMETER_KEYS, type ParameterKey } from './parameterKeys';

export interface ParameterRow {
  apartment_id: number;
  number: string;
  building_id: number | null;
  building_name: string | null;
  staircase_id: number | null;
  staircase_name: string | null;
  values: Record<ParameterKey, number>;
}

export interface HistoryItem {
  param_key: string;
  label: string;
  value: number;
  valid_from: string;
  valid_until: string | null;
  note: string | null;
}

export interface ParameterChange {
  apartment_id: number;
  param_key: ParameterKey;
  value: number;
}

function textOrNull(value: unknown): string | null {
  return typeof value === 'string' && value.trim() !== '' ? value : null;
}

export async function loadParameterRows(date: string, signal?: AbortSignal): Promise<ParameterRow[]> {
  const rows = await ApiClient.get<unknown>('/apartment-parameters', { date }, signal);
  return (Array.isArray(rows) ? (rows as Record<string, unknown>[]) : [])
    .map((raw) => {
      const values = (raw.values ?? {}) as Record<string, unknown>;
      return {
        apartment_id: Number(raw.apartment_id),
        number: raw.number == null ? '—' : String(raw.number),
        building_id: raw.building_id == null ? null : Number(raw.building_id),
        building_name: textOrNull(raw.building_name),
        staircase_id: raw.staircase_id == null ? null : Number(raw.staircase_id),
        staircase_name: textOrNull(raw.staircase_name),
        values: Object.fromEntries(PARAMETER_KEYS.map((key) => [key, toNumber(values[key])])) as Record<ParameterKey, number>,
      };
    })
    .sort((a, b) => compareApartmentNumbers(a.number, b.number));
}

/** Saves every change from the month given; answers the service's confirmation, if it wrote one. */
export async function saveParameters(validFrom: string, note: string, changes: readonly ParameterChange[]): Promise<string | null> {
  const body: Record<string, unknown> = { valid_from: validFrom, changes };
  if (note.trim() !== '') body.note = note.trim();
  const answer = await apiRequest<{ message?: unknown }>('/apartment-parameters', { method: 'PUT', body, envelope: true });
  return typeof answer?.message === 'string' && answer.message !== '' ? answer.message : null;
}

export async function loadHistory(apartmentId: number, signal?: AbortSignal): Promise<HistoryItem[]> {
  const rows = await ApiClient.get<unknown>(`/apartments/${apartmentId}/parameters/history`, undefined, signal);
  return (Array.isArray(rows) ? (rows as Record<string, unknown>[]) : []).map((raw) => ({
    param_key: String(raw.param_key ?? ''),
    label: String(raw.label ?? raw.param_key ?? ''),
    value: toNumber(raw.value),
    valid_from: String(raw.valid_from ?? ''),
    valid_until: textOrNull(raw.valid_until),
    note: textOrNull(raw.note),
  }));
}
