import { afterEach, describe, expect, it } from 'vitest';
import { removeHostDouble, type ChannelDouble } from '../testing/hostDouble';
import { createUpdateStore } from './UpdateState';
import { hostUpdater } from './updateHost';
import { localValues } from '../storage';
import { offer, TEN_AM, updaterOverHostDouble } from './updaterTestHost';

const HOUR = 3600 * 1000;
const SNOOZE_KEY = 'treplinor.updater.snooze';

afterEach(() => {
  localStorage.clear();
  removeHostDouble();
});

describe('checkForUpdate', () => {
  it('offers what the host found, with trimmed notes, asking with the time-out', async () => {
    const { store, commands } = updaterOverHostDouble({ checks: [offer('1.0.9', 4, {}, '\n  Liste mai rapide.\n')] });
    await store.checkForUpdate();
    expect(commands('plugin:updater|check')[0]?.args).toEqual({ timeout: 20000 });
    expect(store.getState()).toMatchObject({ phase: 'available', version: '1.0.9', notes: 'Liste mai rapide.', required: false, downloaded: 0 });
    expect(store.lastCheckStartedAt()).toBe(TEN_AM);
  });

  it.each([
    ['no update', null],
    ['an answer without a resource id', { version: '1.0.9' }],
    ['an answer marked unavailable', { rid: 3, version: '1.0.9', available: false }],
  ])('stays idle on %s', async (_label, answer) => {
    const { store } = updaterOverHostDouble({ checks: [answer] });
    await store.checkForUpdate();
    expect(store.getState().phase).toBe('idle');
  });

  it('reads required only from an explicit true', async () => {
    for (const [required, expected] of [[true, true], ['true', false], [1, false]] as const) {
      const { store } = updaterOverHostDouble({ checks: [offer('2.0.0', 1, { required })] });
      await store.checkForUpdate();
      expect(store.getState().required).toBe(expected);
      removeHostDouble();
    }
  });

  it('keeps a failed check out of sight and lets the next one run', async () => {
    const { store, logged } = updaterOverHostDouble({ checks: [new Error('timed out'), offer('1.0.9', 2)] });
    await store.checkForUpdate();
    expect(store.getState().phase).toBe('idle');
    expect(logged).toEqual(['[updater] verificarea a eșuat:']);
    await store.checkForUpdate();
    expect(store.getState().phase).toBe('available');
  });

  it('is skipped while disabled, offline, already checking, offered or installing', async () => {
    const disabled = createUpdateStore({ host: hostUpdater, storage: localValues, now: () => 0, isOnline: () => true, log: () => undefined });
    const first = updaterOverHostDouble();
    await disabled.checkForUpdate();
    expect(first.commands('plugin:updater|check')).toHaveLength(0);
    removeHostDouble();

    const offline = updaterOverHostDouble({ online: () => false });
    await offline.store.checkForUpdate();
    expect(offline.commands('plugin:updater|check')).toHaveLength(0);
    expect(offline.store.lastCheckStartedAt()).toBeNull();
    removeHostDouble();

    // Overlapping triggers: the second finds the first still running.
    const overlapping = updaterOverHostDouble({ checks: [offer('1.0.9', 1)] });
    await Promise.all([overlapping.store.checkForUpdate(), overlapping.store.checkForUpdate()]);
    expect(overlapping.commands('plugin:updater|check')).toHaveLength(1);
    // Offered: no further check until it is postponed or installed.
    await overlapping.store.checkForUpdate();
    expect(overlapping.commands('plugin:updater|check')).toHaveLength(1);
    removeHostDouble();

    let finish: () => void = () => undefined;
    const downloading = updaterOverHostDouble({ checks: [offer('1.0.9', 1)], install: () => new Promise<void>((resolve) => (finish = resolve)) });
    await downloading.store.checkForUpdate();
    const installing = downloading.store.installUpdate();
    expect(downloading.store.getState().phase).toBe('downloading');
    await downloading.store.checkForUpdate();
    expect(downloading.commands('plugin:updater|check')).toHaveLength(1);
    finish();
    await installing;
  });

  it('releases the record a newer check replaces', async () => {
    const { store, commands } = updaterOverHostDouble({ checks: [offer('1.0.9', 1), offer('1.1.0', 2)], install: () => Promise.reject('error sending request') });
    await store.checkForUpdate();
    await store.installUpdate();
    expect(store.getState().phase).toBe('error');
    await store.checkForUpdate();
    expect(store.getState()).toMatchObject({ phase: 'available', version: '1.1.0', error: '' });
    expect(commands('plugin:resources|close').map((call) => call.args)).toEqual([{ rid: 1 }]);
  });
});

describe('postponement', () => {
  it('hides the same version for a day from the moment it was postponed; a newer version comes at once', async () => {
    const { store, clock } = updaterOverHostDouble({ checks: [offer('1.0.9', 1), offer('1.0.9', 2), offer('1.0.9', 3), offer('1.0.10', 4)] });
    await store.checkForUpdate();
    store.postpone();
    expect(store.getState().phase).toBe('idle');
    expect(JSON.parse(localStorage.getItem(SNOOZE_KEY) ?? '')).toEqual({ version: '1.0.9', until: TEN_AM + 24 * HOUR });

    clock.now = TEN_AM + 24 * HOUR - 1;
    await store.checkForUpdate();
    expect(store.getState().phase).toBe('idle');

    clock.now = TEN_AM + 24 * HOUR;
    await store.checkForUpdate();
    expect(store.getState()).toMatchObject({ phase: 'available', version: '1.0.9' });

    store.postpone();
    await store.checkForUpdate();
    expect(store.getState()).toMatchObject({ phase: 'available', version: '1.0.10' });
  });

  it('never applies to a required update, which cannot be postponed either', async () => {
    localStorage.setItem(SNOOZE_KEY, JSON.stringify({ version: '2.0.0', until: TEN_AM + HOUR }));
    const { store } = updaterOverHostDouble({ checks: [offer('2.0.0', 1, { required: true })] });
    await store.checkForUpdate();
    expect(store.getState()).toMatchObject({ phase: 'available', required: true });
    store.postpone();
    expect(store.getState().phase).toBe('available');
    expect(JSON.parse(localStorage.getItem(SNOOZE_KEY) ?? '').until).toBe(TEN_AM + HOUR);
  });
});

describe('installUpdate', () => {
  it('follows the channel through the download, then installs and restarts', async () => {
    const seen: unknown[] = [];
    let channel: ChannelDouble | undefined;
    const run = updaterOverHostDouble({
      checks: [offer('1.0.9', 7)],
      install: (onEvent) => {
        channel = onEvent;
        onEvent.send({ event: 'Started', data: { contentLength: 1000 } });
        onEvent.send({ event: 'Progress', data: { chunkLength: 400 } });
        onEvent.send({ event: 'Progress', data: { chunkLength: 250 } });
        seen.push({ ...run.store.getState() });
        onEvent.send({ event: 'Finished' });
        seen.push(run.store.getState().phase);
        return null;
      },
    });
    await run.store.checkForUpdate();
    await run.store.installUpdate();

    expect(seen).toEqual([expect.objectContaining({ phase: 'downloading', downloaded: 650, total: 1000 }), 'installing']);
    expect(run.commands('plugin:updater|download_and_install')[0]?.args).toMatchObject({ rid: 7 });
    expect(run.commands('plugin:process|restart')).toHaveLength(1);
    expect(run.store.getState().phase).toBe('installing');
    expect(channel?.closed).toBe(true);
  });

  it('fails into phase "error" with the mapped text and can be retried', async () => {
    let attempts = 0;
    const run = updaterOverHostDouble({
      checks: [offer('1.0.9', 7)],
      install: (onEvent) => {
        attempts += 1;
        if (attempts === 1) {
          onEvent.send({ event: 'Progress', data: { chunkLength: 300 } });
          throw 'minisign: signature verification failed (network retry exhausted)';
        }
        return null;
      },
    });
    await run.store.checkForUpdate();
    await run.store.installUpdate();
    expect(run.store.getState()).toMatchObject({ phase: 'error', downloaded: 0, error: expect.stringMatching(/^Semnătură invalidă/) });
    expect(run.logged).toContain('[updater] instalarea a eșuat:');
    expect(run.commands('plugin:process|restart')).toHaveLength(0);

    run.store.dismissError();
    expect(run.store.getState()).toMatchObject({ phase: 'available', error: '' });
    await run.store.installUpdate();
    expect(run.commands('plugin:process|restart')).toHaveLength(1);
  });

  it('does nothing without a pending update', async () => {
    const run = updaterOverHostDouble();
    await run.store.installUpdate();
    expect(run.store.getState().phase).toBe('idle');
    expect(run.commands('plugin:updater|download_and_install')).toHaveLength(0);
  });
});
