import { vi } from 'vitest';

/** The double's channel: `send` delivers a message as the host would while its command runs. */
export class ChannelDouble {
  closed = false;
  constructor(private readonly onmessage: (message: unknown) => void = () => undefined) {}
  send(message: unknown): void {
    if (!this.closed) this.onmessage(message);
  }
  close(): void {
    this.closed = true;
  }
  toJSON(): unknown {
    return { __channel__: 0 };
  }
}

export interface HostCall {
  command: string;
  args: unknown;
  headers?: Record<string, string>;
}

/**
 * Installs a stand-in for the bridge global the desktop host injects, answering each command with `answer`
 * (a value resolves, a thrown value rejects), and reloads the modules so that host detection sees it.
 */
export function installHostDouble(answer: (call: HostCall) => unknown) {
  const calls: HostCall[] = [];
  const listeners = new Map<string, ((event: { event: string; id: number; payload: unknown }) => void)[]>();
  window.__TREPLINOR_HOST__ = {
    invoke: vi.fn(async (command: string, args?: unknown, options?: { headers?: Record<string, string> }) => {
      const call = { command, args, headers: options?.headers };
      calls.push(call);
      return answer(call);
    }),
    listen: vi.fn(async (event: string, handler: (event: { event: string; id: number; payload: unknown }) => void) => {
      listeners.set(event, [...(listeners.get(event) ?? []), handler]);
      return () => listeners.set(event, (listeners.get(event) ?? []).filter((h) => h !== handler));
    }),
    Channel: ChannelDouble,
  };
  vi.resetModules();
  return {
    calls,
    emit(event: string, payload: unknown) {
      for (const handler of listeners.get(event) ?? []) handler({ event, id: 1, payload });
    },
  };
}

export function removeHostDouble(): void {
  delete window.__TREPLINOR_HOST__;
  vi.resetModules();
}
