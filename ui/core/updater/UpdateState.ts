import type { SafeStorage } from '../storage';
import { isPostponed, postponeVersion } from './postponement';
import { isRequiredUpdate, readUpdateRecord, type DownloadEvent, type UpdateRecord, type UpdaterHost } from './updateHost';
import { updateErrorMessage } from './updateErrorMessage';
import { CHECK_TIMEOUT_MS } from './updaterTimes';

export type UpdatePhase = 'idle' | 'available' | 'downloading' | 'installing' | 'error';

/** What the whole UI knows about the offered update. */
export interface UpdateState {
  phase: UpdatePhase;
  version: string;
  notes: string;
  required: boolean;
  /** Bytes received so far. */
  downloaded: number;
  /** The download's announced length, when the server gave one. */
  total?: number;
  /** The message shown in phase "error". */
  error: string;
}

export const IDLE_UPDATE_STATE: UpdateState = { phase: 'idle', version: '', notes: '', required: false, downloaded: 0, error: '' };

export interface UpdateStoreDeps {
  host: UpdaterHost;
  storage: SafeStorage;
  now(): number;
  isOnline(): boolean;
  log(message: string, error: unknown): void;
}

export interface UpdateStore {
  getState(): UpdateState;
  subscribe(listener: () => void): () => void;
  /** Lets checks run; until then every check returns at once. */
  enable(): void;
  /** When the last check started, or null before the first. */
  lastCheckStartedAt(): number | null;
  checkForUpdate(): Promise<void>;
  installUpdate(): Promise<void>;
  postpone(): void;
  dismissError(): void;
}

const BUSY: ReadonlySet<UpdatePhase> = new Set(['downloading', 'installing']);

export function createUpdateStore(deps: UpdateStoreDeps): UpdateStore {
  let state = IDLE_UPDATE_STATE;
  let enabled = false;
  let pending: UpdateRecord | null = null;
  let checking = false;
  let lastStart: number | null = null;
  const listeners = new Set<() => void>();

  const update = (change: Partial<UpdateState>) => {
    state = { ...state, ...change };
    for (const listener of [...listeners]) listener();
  };

  // The host keeps every record it hands out until told otherwise.
  const release = (record: UpdateRecord) => {
    deps.host.release(record.rid).catch(() => undefined);
  };

  const keepPending = (record: UpdateRecord) => {
    if (pending && pending.rid !== record.rid) release(pending);
    pending = record;
  };

  async function checkForUpdate(): Promise<void> {
    if (!enabled || checking || BUSY.has(state.phase) || state.phase === 'available' || !deps.isOnline()) return;
    checking = true;
    lastStart = deps.now();
    try {
      const record = readUpdateRecord(await deps.host.check(CHECK_TIMEOUT_MS));
      if (!record) return;
      const required = isRequiredUpdate(record);
      // A retry may have started the pending update while the check was out: leave that one alone.
      const postponed = !required && isPostponed(deps.storage, record.version, deps.now());
      if (postponed || BUSY.has(state.phase)) {
        release(record);
        return;
      }
      keepPending(record);
      update({ phase: 'available', version: record.version, notes: (record.body ?? '').trim(), required, downloaded: 0, total: undefined, error: '' });
    } catch (error) {
      deps.log('[updater] verificarea a eșuat:', error);
    } finally {
      checking = false;
    }
  }

  const follow = (message: DownloadEvent) => {
    // Messages that straggle in after a failure must not revive the download.
    if (state.phase !== 'downloading') return;
    if (message.event === 'Started') {
      const length = message.data?.contentLength;
      update({ total: typeof length === 'number' && length > 0 ? length : undefined });
    } else if (message.event === 'Progress') {
      const chunk = message.data.chunkLength;
      if (Number.isFinite(chunk) && chunk > 0) update({ downloaded: state.downloaded + chunk });
    } else if (message.event === 'Finished') {
      update({ phase: 'installing' });
    }
  };

  async function installUpdate(): Promise<void> {
    const record = pending;
    if (!record || BUSY.has(state.phase)) return;
    update({ phase: 'downloading', downloaded: 0, total: undefined, error: '' });
    try {
      await deps.host.downloadAndInstall(record.rid, follow);
      update({ phase: 'installing' });
      await deps.host.restart();
    } catch (error) {
      deps.log('[updater] instalarea a eșuat:', error);
      update({ phase: 'error', downloaded: 0, error: updateErrorMessage(error) });
    }
  }

  function postpone(): void {
    if (state.required || state.phase !== 'available') return;
    postponeVersion(deps.storage, state.version, deps.now());
    if (pending) release(pending);
    pending = null;
    update({ phase: 'idle', downloaded: 0 });
  }

  function dismissError(): void {
    if (state.phase !== 'error') return;
    update({ phase: pending ? 'available' : 'idle', error: '' });
  }

  return {
    getState: () => state,
    subscribe(listener) {
      listeners.add(listener);
      return () => listeners.delete(listener);
    },
    enable() {
      enabled = true;
    },
    lastCheckStartedAt: () => lastStart,
    checkForUpdate,
    installUpdate,
    postpone,
    dismissError,
  };
}
