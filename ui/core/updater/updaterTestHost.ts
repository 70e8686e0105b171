import { installHostDouble, type ChannelDouble, type HostCall } from '../testing/hostDouble';
import { localValues } from '../storage';
import { hostUpdater, type UpdateRecord } from './updateHost';
import { createUpdateStore } from './UpdateState';

export const TEN_AM = Date.parse('2026-03-10T10:00:00+02:00');

/** A found update as the host answers it. */
export function offer(version: string, rid: number, raw: Record<string, unknown> = {}, body?: string): UpdateRecord {
  return { rid, version, body, rawJson: { version, ...raw } };
}

/**
 * An update store over the real host calls and a host double: `checks` are the answers to the next checks
 * in order, `install` decides how download-and-install goes (it receives the command's channel).
 */
export function updaterOverHostDouble(options: { checks?: unknown[]; install?: (channel: ChannelDouble) => Promise<unknown> | unknown; online?: () => boolean } = {}) {
  const checks = [...(options.checks ?? [])];
  const clock = { now: TEN_AM };
  const logged: string[] = [];
  const host = installHostDouble((call: HostCall) => {
    if (call.command === 'plugin:updater|check') {
      const answer = checks.shift();
      if (answer instanceof Error) throw answer;
      return answer ?? null;
    }
    if (call.command === 'plugin:updater|download_and_install') {
      return options.install?.((call.args as { onEvent: ChannelDouble }).onEvent) ?? null;
    }
    return null;
  });
  const store = createUpdateStore({
    host: hostUpdater,
    storage: localValues,
    now: () => clock.now,
    isOnline: options.online ?? (() => true),
    log: (message) => logged.push(message),
  });
  store.enable();
  const commands = (name: string) => host.calls.filter((call) => call.command === name);
  return { store, clock, logged, host, checks, commands };
}
