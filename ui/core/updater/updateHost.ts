import { HOST_COMMANDS, HostBridge } from '../HostBridge';

/** An update the host found: its resource id stays valid until released. */
export interface UpdateRecord {
  rid: number;
  version: string;
  /** The server's release notes. */
  body?: string;
  /** The server's answer as it came. */
  rawJson?: unknown;
}

export type DownloadEvent =
  | { event: 'Started'; data?: { contentLength?: number | null } }
  | { event: 'Progress'; data: { chunkLength: number } }
  | { event: 'Finished' };

/** The host's update and process operations, as the updater uses them. */
export interface UpdaterHost {
  /** Without a time-out the host waits as long as its own default. */
  check(timeoutMs?: number): Promise<unknown>;
  downloadAndInstall(rid: number, onEvent: (event: DownloadEvent) => void): Promise<void>;
  release(rid: number): Promise<void>;
  restart(): Promise<void>;
}

/**
 * Reads the host's answer to a check: anything without a version or a resource id (or marked as not
 * available) counts as no update.
 */
export function readUpdateRecord(answer: unknown): UpdateRecord | null {
  if (answer === null || typeof answer !== 'object') return null;
  const record = answer as Record<string, unknown>;
  if (record.available === false) return null;
  if (typeof record.version !== 'string' || record.version.trim() === '') return null;
  if (typeof record.rid !== 'number' || !Number.isFinite(record.rid)) return null;
  return {
    rid: record.rid,
    version: record.version.trim(),
    body: typeof record.body === 'string' ? record.body : undefined,
    rawJson: record.rawJson,
  };
}

/** Only an explicit `true` from the server makes an update required. */
export function isRequiredUpdate(record: UpdateRecord): boolean {
  const raw = record.rawJson;
  return raw !== null && typeof raw === 'object' && (raw as { required?: unknown }).required === true;
}

export const hostUpdater: UpdaterHost = {
  check: (timeoutMs) => HostBridge.invoke(HOST_COMMANDS.checkForUpdate, timeoutMs === undefined ? {} : { timeout: timeoutMs }),
  async downloadAndInstall(rid, onEvent) {
    const channel = HostBridge.channel<DownloadEvent>(onEvent);
    try {
      await HostBridge.invoke(HOST_COMMANDS.downloadAndInstallUpdate, { rid, onEvent: channel });
    } finally {
      channel.close();
    }
  },
  async release(rid) {
    await HostBridge.invoke(HOST_COMMANDS.closeResource, { rid });
  },
  async restart() {
    await HostBridge.invoke(HOST_COMMANDS.restart);
  },
};
