/** The page side of the desktop host's bridge, as the host injects it before any page script. */
interface HostGlobal {
  invoke(command: string, args?: unknown, options?: { headers?: Record<string, string> }): Promise<unknown>;
  listen(event: string, handler: (event: HostEvent) => void): Promise<() => void>;
  Channel?: new (onmessage?: (message: unknown) => void) => HostChannel;
}

/**
 * A stream of messages from the host during one command, passed among the command's arguments; close it
 * once the command has settled.
 */
export interface HostChannel {
  close(): void;
  toJSON(): unknown;
}

declare global {
  interface Window {
    __TREPLINOR_HOST__?: HostGlobal;
  }
}

/** What a listener receives: the event's name, the listener's id and the host's JSON payload. */
export interface HostEvent<T = unknown> {
  event: string;
  id: number;
  payload: T;
}

/** Raw-bytes form of a command: the body crosses as is, with text headers. */
export interface HostBytes {
  body: Uint8Array | ArrayBuffer | Blob;
  headers: Record<string, string>;
}

/** The host's command identifiers the UI uses. */
export const HOST_COMMANDS = {
  setPaymentEmbed: 'set_payment_embed',
  saveFile: 'save_file',
  openBytes: 'open_bytes',
  openUrl: 'plugin:opener|open_url',
  notificationPermissionState: 'plugin:notification|permission_state',
  notificationPermissionGranted: 'plugin:notification|is_permission_granted',
  requestNotificationPermission: 'plugin:notification|request_permission',
  notify: 'plugin:notification|notify',
  setBadgeCount: 'plugin:window|set_badge_count',
  restart: 'plugin:process|restart',
  checkForUpdate: 'plugin:updater|check',
  downloadAndInstallUpdate: 'plugin:updater|download_and_install',
  closeResource: 'plugin:resources|close',
} as const;

function hostGlobal(): HostGlobal | undefined {
  return typeof window === 'undefined' ? undefined : window.__TREPLINOR_HOST__;
}

const MOBILE_AGENT = /iPhone|iPad|iPod|Android/;

function detectMobileHost(): boolean {
  if (typeof navigator === 'undefined') return false;
  // iPadOS presents itself as a Mac, but one with a touch screen.
  const touchMac = navigator.platform === 'MacIntel' && navigator.maxTouchPoints > 1;
  return MOBILE_AGENT.test(navigator.userAgent) || touchMac;
}

function isHostBytes(args: Record<string, unknown> | HostBytes | undefined): args is HostBytes {
  return args !== undefined && 'body' in args && 'headers' in args && typeof args.headers === 'object';
}

function asText(error: unknown): string {
  if (typeof error === 'string') return error;
  if (error instanceof Error) return error.message;
  return String(error);
}

/** Whether a rejection means this host lacks the command (the caller then takes its browser path). */
export function isCommandNotFound(error: unknown): boolean {
  return asText(error).toLowerCase().includes('not found');
}

/**
 * Calls a host command with JSON arguments, or with raw bytes and headers; resolves with its JSON result and
 * rejects with the host's error text. Without a host it rejects as a host lacking the command would.
 */
async function invoke<T = unknown>(command: string, args?: Record<string, unknown> | HostBytes): Promise<T> {
  const host = hostGlobal();
  if (!host) throw `Command ${command} not found`;
  try {
    if (isHostBytes(args)) return (await host.invoke(command, args.body, { headers: args.headers })) as T;
    return (await host.invoke(command, args ?? {})) as T;
  } catch (error) {
    throw asText(error);
  }
}

/** Subscribes to a host event; resolves with the function that stops the subscription. */
async function listen<T = unknown>(event: string, handler: (event: HostEvent<T>) => void): Promise<() => void> {
  const host = hostGlobal();
  if (!host) throw `Command plugin:event|listen not found`;
  try {
    return await host.listen(event, handler as (event: HostEvent) => void);
  } catch (error) {
    throw asText(error);
  }
}

// Without a host (or one without channels) the stand-in goes nowhere: the command it is passed to rejects
// as missing anyway, and closing it is harmless.
const detachedChannel: HostChannel = { close: () => undefined, toJSON: () => null };

/** A channel whose messages reach `onMessage`, to pass to a command that streams them. */
function channel<T = unknown>(onMessage: (message: T) => void): HostChannel {
  const Channel = hostGlobal()?.Channel;
  if (!Channel) return detachedChannel;
  return new Channel((message) => onMessage(message as T));
}

/** The UI's access to the desktop host; both flags are computed once, when the page loads. */
export const HostBridge = {
  isDesktopHost: hostGlobal() !== undefined,
  isMobileHost: detectMobileHost(),
  invoke,
  listen,
  channel,
} as const;
