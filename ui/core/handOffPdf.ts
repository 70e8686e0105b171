import { HOST_COMMANDS, HostBridge, isCommandNotFound } from './HostBridge';

export type HandOffResult = 'saved' | 'cancelled' | 'downloaded';

const DOWNLOAD_URL_LIFETIME_MS = 30_000;
const OPENED_URL_LIFETIME_MS = 60_000;

function handOffHeaders(fileName: string): Record<string, string> {
  return { 'x-filename': encodeURIComponent(fileName), 'content-type': 'application/octet-stream' };
}

function usesHost(): boolean {
  return HostBridge.isDesktopHost && !HostBridge.isMobileHost;
}

function browserDownload(bytes: Uint8Array, fileName: string, contentType: string): void {
  const url = URL.createObjectURL(new Blob([bytes as BlobPart], { type: contentType }));
  const link = document.createElement('a');
  link.href = url;
  link.download = fileName;
  link.style.display = 'none';
  document.body.append(link);
  link.click();
  link.remove();
  setTimeout(() => URL.revokeObjectURL(url), DOWNLOAD_URL_LIFETIME_MS);
}

/**
 * Saves a file the UI produced (any type, despite the name): the host's save dialog in the desktop program, a
 * download in a browser or a host without the command. Throws the host's error text.
 */
export async function handOffPdf(bytes: Uint8Array, fileName: string, contentType = 'application/pdf'): Promise<HandOffResult> {
  if (usesHost()) {
    try {
      const path = await HostBridge.invoke<string | null>(HOST_COMMANDS.saveFile, { body: bytes, headers: handOffHeaders(fileName) });
      return path === null ? 'cancelled' : 'saved';
    } catch (error) {
      if (!isCommandNotFound(error)) throw error;
    }
  }
  browserDownload(bytes, fileName, contentType);
  return 'downloaded';
}

/** Opens a file the UI produced with the system's default application, or in a new tab. Throws the host's error text. */
export async function openPdfExternally(bytes: Uint8Array, fileName: string, contentType = 'application/pdf'): Promise<void> {
  if (HostBridge.isDesktopHost) {
    try {
      await HostBridge.invoke(HOST_COMMANDS.openBytes, { body: bytes, headers: handOffHeaders(fileName) });
      return;
    } catch (error) {
      if (!isCommandNotFound(error)) throw error;
    }
  }
  const url = URL.createObjectURL(new Blob([bytes as BlobPart], { type: contentType }));
  window.open(url, '_blank', 'noopener');
  setTimeout(() => URL.revokeObjectURL(url), OPENED_URL_LIFETIME_MS);
}
