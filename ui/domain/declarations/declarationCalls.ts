import { ApiClient } from '../../core/ApiClient';
import { listApartments } from '../apartments/apartmentCalls';
import { declarationUnits, type DeclarationUnit } from './declarationUnits';
import { addResident, listResidents, updateResident } from '../residents/residentCalls';
import type { DeclarationItem, ResidentCalls, SendCalls } from './importSending';
import { existingResidents, type ExistingResident } from './residentRows';

const wait = (ms: number) => new Promise<void>((resolve) => setTimeout(resolve, ms));

export async function loadDeclarationUnits(signal?: AbortSignal): Promise<DeclarationUnit[]> {
  return declarationUnits(await listApartments({ signal }));
}

export async function declarePersons(apartmentId: number, persons: number, period?: { year: number; month: number }): Promise<void> {
  await ApiClient.post(`/apartments/${apartmentId}/person-declaration`, { persons_count: persons, ...period });
}

/** The calls of an import run for one month. */
export function sendCallsFor(year: number, month: number): SendCalls {
  return {
    bulk: async (items: DeclarationItem[]) => {
      const answer = await ApiClient.post<{ results: { apartment_id: number; ok: boolean; error?: string | null }[] }>(
        '/apartments/person-declaration/bulk',
        { year, month, items: items.map((item) => ({ apartment_id: item.apartmentId, persons_count: item.persons })) },
      );
      return Array.isArray(answer.results) ? answer.results : [];
    },
    single: (item: DeclarationItem) => declarePersons(item.apartmentId, item.persons, { year, month }),
    wait,
  };
}

export const residentCalls: ResidentCalls = {
  add: (apartmentId, body) => addResident(apartmentId, body),
  update: (apartmentId, residentId, body) => updateResident(apartmentId, residentId, body),
  wait,
};

/** The residents of the apartments an import reaches, four apartments at a time. */
export async function loadExistingResidents(apartmentIds: number[], today: string, signal?: AbortSignal): Promise<Map<number, ExistingResident[]>> {
  const result = new Map<number, ExistingResident[]>();
  let next = 0;
  const lane = async () => {
    while (next < apartmentIds.length) {
      const id = apartmentIds[next] ?? 0;
      next += 1;
      result.set(id, existingResidents(await listResidents(id, signal), today));
    }
  };
  await Promise.all(Array.from({ length: Math.min(4, apartmentIds.length) }, lane));
  return result;
}

export type ImportSource = 'xlsx' | 'csv' | 'pdf' | 'ocr-pdf' | 'ocr-images';

export const SOURCE_LABELS: Record<ImportSource, string> = {
  xlsx: 'Excel',
  csv: 'CSV',
  pdf: 'PDF cu text',
  'ocr-pdf': 'PDF scanat (OCR)',
  'ocr-images': 'Poze (OCR)',
};

export interface ImportRecord {
  source: ImportSource;
  file_name: string;
  year: number;
  month: number;
  rows: number;
  applied: number;
  failed: number;
  residents_added: number;
}

export async function loadImportHistory(signal?: AbortSignal): Promise<(ImportRecord & { id: number; created_at: string })[]> {
  const answer = await ApiClient.get<unknown>('/apartments/person-declaration/history', undefined, signal);
  return Array.isArray(answer) ? (answer as (ImportRecord & { id: number; created_at: string })[]) : [];
}

/** Records an import; a failure here never spoils the import itself. */
export async function recordImport(record: ImportRecord): Promise<void> {
  try {
    await ApiClient.post('/apartments/person-declaration/history', { ...record, file_name: record.file_name.slice(0, 150) });
  } catch {
    // the history is a convenience
  }
}
