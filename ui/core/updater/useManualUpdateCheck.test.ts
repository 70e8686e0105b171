import { act, renderHook } from '@testing-library/react';
import { beforeEach, describe, expect, it, vi } from 'vitest';
import packageJson from '../../package.json';
import { APP_VERSION } from '../appVersion';
import type { UpdaterHost } from './updateHost';
import { useManualUpdateCheck } from './useManualUpdateCheck';

const toasts = vi.hoisted(() => ({ ok: [] as unknown[][], error: [] as unknown[][] }));
vi.mock('../../kit/toast', () => ({
  toast: Object.assign((...args: unknown[]) => toasts.ok.push(args), { error: (...args: unknown[]) => toasts.error.push(args) }),
}));

function fakeHost(checks: unknown[], install: () => Promise<void> = async () => undefined) {
  const host = {
    check: vi.fn(async () => {
      const next = checks.shift();
      if (next instanceof Error) throw next;
      return next;
    }),
    downloadAndInstall: vi.fn(install),
    release: vi.fn(async () => undefined),
    restart: vi.fn(async () => undefined),
  } satisfies UpdaterHost;
  return host;
}

beforeEach(() => {
  toasts.ok.length = 0;
  toasts.error.length = 0;
});

describe('useManualUpdateCheck', () => {
  it('says the program is current when the answer holds no usable update', async () => {
    expect(APP_VERSION).toBe(packageJson.version);
    const host = fakeHost([null, { available: false, rid: 1, version: '1.0.9' }, { rid: 2 }]);
    const { result } = renderHook(() => useManualUpdateCheck(host));
    // A double click asks once.
    await act(() => Promise.all([result.current.check(), result.current.check()]));
    for (let i = 0; i < 2; i += 1) await act(() => result.current.check());
    expect(host.check).toHaveBeenCalledTimes(3);
    expect(host.check).toHaveBeenCalledWith();
    expect(toasts.ok).toEqual(Array(3).fill(['Ai ultima versiune', `Treplinor ${APP_VERSION}`]));
    expect(result.current.update).toBeNull();
  });

  it('installs what it found without restarting, and gives back a replaced record', async () => {
    const host = fakeHost([{ rid: 4, version: '1.0.9' }, { rid: 5, version: '1.0.10' }]);
    const { result, unmount } = renderHook(() => useManualUpdateCheck(host));
    await act(() => result.current.check());
    expect(result.current.update).toEqual({ rid: 4, version: '1.0.9' });
    await act(() => result.current.check());
    expect(host.release).toHaveBeenCalledWith(4);

    await act(() => result.current.install());
    expect(host.downloadAndInstall).toHaveBeenCalledWith(5, expect.any(Function));
    expect(host.restart).not.toHaveBeenCalled();
    expect(result.current).toMatchObject({ update: null, installed: true, busy: null });
    expect(toasts.ok).toEqual([['Actualizarea e instalată', 'Repornește aplicația ca să o folosești.']]);
    unmount();
    expect(host.release).toHaveBeenCalledTimes(1);
  });

  it('reports failures under their titles and keeps the found update', async () => {
    const host = fakeHost([new Error('timed out'), { rid: 6, version: '1.0.9' }], () => Promise.reject('signature mismatch'));
    const { result, unmount } = renderHook(() => useManualUpdateCheck(host));
    await act(() => result.current.check());
    await act(() => result.current.check());
    await act(() => result.current.install());
    expect(toasts.error.map(([error, title]) => [title, error instanceof Error ? error.message : error])).toEqual([
      ['Nu am putut verifica actualizările', 'timed out'],
      ['Actualizarea nu a reușit', 'signature mismatch'],
    ]);
    expect(result.current.update).toEqual({ rid: 6, version: '1.0.9' });
    unmount();
    expect(host.release).toHaveBeenCalledWith(6);
  });
});
