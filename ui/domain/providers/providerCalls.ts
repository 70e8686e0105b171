import { ApiClient } from '../../core/ApiClient';
import { readAll } from '../../core/readList';

export interface Provider {
  id: number;
  name: string;
}

/** The association's active suppliers; a failure leaves the choice empty rather than blocking the form. */
export async function listProviders(signal?: AbortSignal): Promise<Provider[]> {
  try {
    const rows = await readAll<Record<string, unknown>>('/providers', { is_active: true }, { pageSize: 200, ...(signal ? { signal } : {}) });
    return rows.map((row) => ({ id: Number(row.id), name: typeof row.name === 'string' ? row.name : '' }));
  } catch {
    return [];
  }
}

export async function createProvider(name: string): Promise<Provider> {
  const created = await ApiClient.post<Record<string, unknown>>('/providers', { name: name.trim(), is_active: true });
  return { id: Number(created.id), name: typeof created.name === 'string' ? created.name : name.trim() };
}
