import { ApiClient } from '../../core/ApiClient';
import { readAll, readPage, type ReadAllOptions } from '../../core/readList';
import type { ApartmentReader } from '../../core/tenancyTypes';
import type { Unit } from './apartmentTypes';
import { basePayload, editPayload, ownerPayload, type UnitFormValues } from './unitForm';

/** Every unit of the association, page after page: the one reader of the apartments list. */
export function listApartments(options: ReadAllOptions<Unit> = {}): Promise<Unit[]> {
  return readAll<Unit>('/apartments', {}, options);
}

export async function loadUnit(id: number): Promise<Unit> {
  return ApiClient.get<Unit>(`/apartments/${id}`);
}

/** What the session reads of the list: its start and total, one unit, or all of it. */
export const apartmentReader: ApartmentReader = {
  async first(size) {
    const answer = await readPage<Unit>('/apartments', 1, {}, undefined, size);
    const total = Number(answer.meta?.total);
    if (Number.isFinite(total)) return { apartments: answer.data, total };
    // Without a total the list's length is unknown: read all of it.
    const all = await listApartments();
    return { apartments: all, total: all.length };
  },
  async one(id) {
    const unit = await loadUnit(Number(id));
    // A unit taken out of the register is no longer a choice.
    if (unit.is_active === false) throw new Error('inactive unit');
    return unit;
  },
  all: () => listApartments(),
};

export interface PaperlessSummary {
  paperless: number;
  total: number;
}

export async function loadPaperlessSummary(): Promise<PaperlessSummary> {
  return ApiClient.get<PaperlessSummary>('/paperless/summary');
}

export async function setPaperless(id: number, paperless: boolean): Promise<void> {
  await ApiClient.put(`/apartments/${id}/paperless`, { paperless });
}

export interface CreateResult {
  id: number;
  /** The names of the follow-up steps that failed: "tipul", "persoanele declarate", "proprietarul". */
  failed: string[];
}

/** Creates the unit, then type, declared persons and owner; each follow-up runs even when another failed. */
export async function createUnit(values: UnitFormValues, today: string): Promise<CreateResult> {
  const created = await ApiClient.post<{ id: number }>('/apartments', basePayload(values));
  const id = created.id;
  const failed: string[] = [];
  const step = async (name: string, call: () => Promise<unknown>) => {
    try {
      await call();
    } catch {
      failed.push(name);
    }
  };
  if (values.type !== 'apartment') await step('tipul', () => ApiClient.put(`/apartments/${id}`, { type: values.type }));
  if (values.persons.trim() !== '')
    await step('persoanele declarate', () =>
      ApiClient.post(`/apartments/${id}/person-declaration`, { persons_count: Number(values.persons.trim()) }),
    );
  if (values.ownerFirst.trim() !== '' || values.ownerLast.trim() !== '')
    await step('proprietarul', () => ApiClient.post(`/apartments/${id}/residents`, ownerPayload(values, today)));
  return { id, failed };
}

export async function saveUnit(id: number, values: UnitFormValues, openedPersons: string): Promise<void> {
  await ApiClient.put(`/apartments/${id}`, editPayload(values));
  const persons = values.persons.trim();
  if (persons !== '' && persons !== openedPersons.trim())
    await ApiClient.post(`/apartments/${id}/person-declaration`, { persons_count: Number(persons) });
}

export async function deactivateUnit(id: number): Promise<void> {
  await ApiClient.delete(`/apartments/${id}`);
}
