import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import { installHostDouble, removeHostDouble } from '../testing/hostDouble';
import { startUpdateScheduler } from './updateScheduler';

const SECOND = 1000;
const HOUR = 3600 * SECOND;

beforeEach(() => {
  vi.useFakeTimers();
  vi.setSystemTime(Date.parse('2026-03-10T10:00:00Z'));
});
afterEach(() => {
  vi.useRealTimers();
  vi.unstubAllGlobals();
  removeHostDouble();
});

function pageDouble() {
  const win = new EventTarget() as Window;
  const doc = Object.assign(new EventTarget(), { visibilityState: 'visible' }) as unknown as Document & { visibilityState: string };
  return { win, doc };
}

describe('startUpdateScheduler', () => {
  it('checks 8 s after start, then every 6 hours, until stopped', () => {
    const check = vi.fn();
    const { win, doc } = pageDouble();
    const stop = startUpdateScheduler({ check, lastCheckStartedAt: () => null, win, doc });
    vi.advanceTimersByTime(8 * SECOND - 1);
    expect(check).not.toHaveBeenCalled();
    vi.advanceTimersByTime(1);
    expect(check).toHaveBeenCalledTimes(1);
    vi.advanceTimersByTime(12 * HOUR);
    expect(check).toHaveBeenCalledTimes(3);
    stop();
    vi.advanceTimersByTime(12 * HOUR);
    win.dispatchEvent(new Event('focus'));
    expect(check).toHaveBeenCalledTimes(3);
  });

  it('checks on return to the window only once an hour has passed since the last check started', () => {
    const check = vi.fn();
    const { win, doc } = pageDouble();
    let lastStart: number | null = null;
    startUpdateScheduler({ check, lastCheckStartedAt: () => lastStart, win, doc });

    // Before any check, the hour counts from the start.
    vi.advanceTimersByTime(5 * SECOND);
    win.dispatchEvent(new Event('focus'));
    expect(check).not.toHaveBeenCalled();

    lastStart = Date.now();
    vi.advanceTimersByTime(HOUR - 10 * SECOND);
    check.mockClear();
    win.dispatchEvent(new Event('focus'));
    doc.dispatchEvent(new Event('visibilitychange'));
    expect(check).not.toHaveBeenCalled();

    vi.advanceTimersByTime(10 * SECOND);
    doc.visibilityState = 'hidden';
    doc.dispatchEvent(new Event('visibilitychange'));
    expect(check).not.toHaveBeenCalled();
    doc.visibilityState = 'visible';
    doc.dispatchEvent(new Event('visibilitychange'));
    win.dispatchEvent(new Event('focus'));
    expect(check).toHaveBeenCalledTimes(2);
  });
});

describe('startUpdates', () => {
  /** Starts twice, as a remounted layout would, and tells when a check last started. */
  const checksAfterStart = async () => {
    const { startUpdates } = await import('./startUpdates');
    const { updateStore } = await import('./updateStore');
    startUpdates();
    startUpdates();
    await vi.advanceTimersByTimeAsync(8 * SECOND);
    return updateStore.lastCheckStartedAt();
  };

  it('checks once per page inside the desktop program', async () => {
    const host = installHostDouble(() => null);
    expect(await checksAfterStart()).toBe(Date.now());
    expect(host.calls).toEqual([{ command: 'plugin:updater|check', args: { timeout: 20000 }, headers: undefined }]);
  });

  it('never checks in a plain browser or on a mobile host', async () => {
    removeHostDouble();
    expect(await checksAfterStart()).toBeNull();

    vi.stubGlobal('navigator', { userAgent: 'Mozilla/5.0 (iPhone; CPU iPhone OS 17_0 like Mac OS X)', platform: 'iPhone', maxTouchPoints: 5, onLine: true });
    const host = installHostDouble(() => null);
    expect(await checksAfterStart()).toBeNull();
    expect(host.calls).toHaveLength(0);
  });
});
