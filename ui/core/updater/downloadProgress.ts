/** Bar width drawn while the download's length is unknown. */
export const UNKNOWN_PROGRESS_BAR = 8;

export interface DownloadProgress {
  /** Whole percent, or null while the length is unknown. */
  percent: number | null;
  /** The bar's width in percent. */
  bar: number;
  /** "45%", or "…" while unknown. */
  label: string;
}

export function downloadProgress(downloaded: number, total: number | undefined): DownloadProgress {
  if (total === undefined || !(total > 0)) return { percent: null, bar: UNKNOWN_PROGRESS_BAR, label: '…' };
  // The announced length can be short of what arrives (compressed transfer): never past 100.
  const percent = Math.min(100, Math.round((downloaded / total) * 100));
  return { percent, bar: percent, label: `${percent}%` };
}
