import { readUpdateRecord, type UpdaterHost } from './updateHost';

/** An update found by the user's own check, ready to install by its resource id. */
export interface ManualUpdate {
  rid: number;
  version: string;
}

/** Asks the host directly, without a time-out; the background state is left untouched. */
export async function findManualUpdate(host: UpdaterHost): Promise<ManualUpdate | null> {
  const record = readUpdateRecord(await host.check());
  return record && { rid: record.rid, version: record.version };
}

/** Downloads and installs without following the progress; the user restarts when it suits them. */
export async function installManualUpdate(host: UpdaterHost, update: ManualUpdate): Promise<void> {
  await host.downloadAndInstall(update.rid, () => undefined);
}
