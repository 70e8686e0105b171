import { ApiClient } from '../../core/ApiClient';
import { AuthState } from '../../core/AuthState';
import { toast } from '../../kit/toast';
import { toPaperlessRows, type PaperlessRow } from './paperless';

export interface PaperlessSnapshot {
  /** The association the rows belong to. */
  tenantId: string | null;
  /** null until the first answer. */
  rows: PaperlessRow[] | null;
  error: unknown;
  loading: boolean;
  /** Apartments whose change is on its way. */
  busy: ReadonlySet<number>;
}

type Listener = () => void;

export interface PaperlessApi {
  read: () => Promise<unknown>;
  write: (paperless: boolean, apartmentIds: readonly number[]) => Promise<unknown>;
  tenantId: () => string | null;
}

const serviceApi: PaperlessApi = {
  read: () => ApiClient.get<unknown>('/me/paperless'),
  write: (paperless, apartmentIds) => ApiClient.put<unknown>('/me/paperless', { paperless, apartment_ids: apartmentIds }),
  tenantId: () => AuthState.tenantId,
};

const EMPTY: PaperlessSnapshot = { tenantId: null, rows: null, error: null, loading: false, busy: new Set() };

/** The paper-slip state of the selected association, kept in memory and shared by every card that shows it. */
export class PaperlessStore {
  private state: PaperlessSnapshot = EMPTY;
  private readonly listeners = new Set<Listener>();
  private loadRun = 0;

  constructor(private readonly api: PaperlessApi = serviceApi) {}

  subscribe = (listener: Listener): (() => void) => {
    this.listeners.add(listener);
    return () => this.listeners.delete(listener);
  };

  getSnapshot = (): PaperlessSnapshot => this.state;

  private publish(change: Partial<PaperlessSnapshot>): void {
    this.state = { ...this.state, ...change };
    for (const listener of [...this.listeners]) listener();
  }

  /** Reads the state unless it is already held for this association; `force` reads it anyway. */
  async load(force = false): Promise<void> {
    const tenantId = this.api.tenantId();
    const held = this.state.tenantId === tenantId && (this.state.rows !== null || this.state.loading);
    if (held && !force) return;
    const run = ++this.loadRun;
    const sameTenant = this.state.tenantId === tenantId;
    this.publish({ tenantId, loading: true, error: null, ...(sameTenant ? {} : { rows: null, busy: new Set<number>() }) });
    try {
      const rows = toPaperlessRows(await this.api.read());
      if (run === this.loadRun) this.publish({ rows, loading: false });
    } catch (error) {
      if (run === this.loadRun) this.publish({ error, loading: false });
    }
  }

  /** Shows the new value at once; a refused change puts each apartment back as it was. */
  async set(apartmentIds: readonly number[], paperless: boolean): Promise<{ ok: true } | { ok: false; error: unknown }> {
    const rows = this.state.rows;
    if (rows === null || apartmentIds.length === 0) return { ok: false, error: null };
    const ids = new Set(apartmentIds);
    const before = new Map(rows.filter((row) => ids.has(row.apartmentId)).map((row) => [row.apartmentId, row.paperless]));
    const tenantId = this.state.tenantId;
    this.publish({
      rows: rows.map((row) => (ids.has(row.apartmentId) ? { ...row, paperless } : row)),
      busy: new Set([...this.state.busy, ...ids]),
    });
    try {
      await this.api.write(paperless, [...ids]);
      return { ok: true };
    } catch (error) {
      const current = this.state.rows;
      if (this.state.tenantId === tenantId && current !== null) {
        this.publish({ rows: current.map((row) => (before.has(row.apartmentId) ? { ...row, paperless: before.get(row.apartmentId) === true } : row)) });
      }
      return { ok: false, error };
    } finally {
      const busy = new Set(this.state.busy);
      for (const id of ids) busy.delete(id);
      this.publish({ busy });
    }
  }
}

export const paperlessStore = new PaperlessStore();

export function loadPaperless(force = false): Promise<void> {
  return paperlessStore.load(force);
}

/** True when the service kept the change; a refusal is rolled back and told in a toast. */
export async function setPaperless(apartmentIds: readonly number[], paperless: boolean): Promise<boolean> {
  const result = await paperlessStore.set(apartmentIds, paperless);
  if (!result.ok && result.error !== null) toast.error(result.error, 'Nu am putut salva opțiunea');
  return result.ok;
}
