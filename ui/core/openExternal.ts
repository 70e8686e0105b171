/** Opens a URL in the system browser through the desktop host; resolves when done, rejects on failure. */
export type HostUrlOpener = (url: string) => Promise<unknown>;

let hostUrlOpener: HostUrlOpener | null = null;

/** The host bridge registers its open-URL command here when the page runs inside the desktop host. */
export function setHostUrlOpener(opener: HostUrlOpener | null): void {
  hostUrlOpener = opener;
}

// Only web and mail links leave the app: a javascript:, file: or custom-scheme address coming from service
// data must not run code or start local programs.
const ALLOWED_PROTOCOLS = new Set(['http:', 'https:', 'mailto:']);

export function isExternalUrlAllowed(url: string): boolean {
  try {
    return ALLOWED_PROTOCOLS.has(new URL(url).protocol);
  } catch {
    return false;
  }
}

/** Opens a web or mail link outside the app; returns false when the address was refused. */
export async function openExternal(url: string): Promise<boolean> {
  if (!isExternalUrlAllowed(url)) return false;
  if (hostUrlOpener) {
    try {
      await hostUrlOpener(url);
      return true;
    } catch {
      /* the host could not open it: a new window is handed to the browser by the host's policy */
    }
  }
  window.open(url, '_blank', 'noopener');
  return true;
}
