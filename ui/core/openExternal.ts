import { HOST_COMMANDS, HostBridge } from './HostBridge';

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
  if (HostBridge.isDesktopHost) {
    try {
      await HostBridge.invoke(HOST_COMMANDS.openUrl, { url });
      return true;
    } catch {
      /* whatever the host answered, a new window goes to the system browser through the host's window policy */
    }
  }
  window.open(url, '_blank', 'noopener');
  return true;
}
