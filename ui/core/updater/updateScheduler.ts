import { FIRST_CHECK_DELAY_MS, FOCUS_CHECK_AFTER_MS, PERIODIC_CHECK_MS } from './updaterTimes';

export interface SchedulerTimers {
  now(): number;
  setTimeout(run: () => void, ms: number): unknown;
  clearTimeout(handle: unknown): void;
  setInterval(run: () => void, ms: number): unknown;
  clearInterval(handle: unknown): void;
}

// Looked up at call time, so that fake timers installed by a test are the ones used.
export const systemTimers: SchedulerTimers = {
  now: () => Date.now(),
  setTimeout: (run, ms) => globalThis.setTimeout(run, ms),
  clearTimeout: (handle) => globalThis.clearTimeout(handle as ReturnType<typeof setTimeout>),
  setInterval: (run, ms) => globalThis.setInterval(run, ms),
  clearInterval: (handle) => globalThis.clearInterval(handle as ReturnType<typeof setInterval>),
};

export interface SchedulerOptions {
  check(): void;
  lastCheckStartedAt(): number | null;
  timers?: SchedulerTimers;
  /** Where focus and visibility changes are heard. */
  win?: Window;
  doc?: Document;
}

/**
 * Runs the check shortly after start, then every 6 hours, and when the user comes back to the window once
 * an hour has passed since the last check started. Returns the function that stops it.
 */
export function startUpdateScheduler({ check, lastCheckStartedAt, timers = systemTimers, win = window, doc = document }: SchedulerOptions): () => void {
  const startedAt = timers.now();
  let periodic: unknown;

  const first = timers.setTimeout(() => {
    check();
    periodic = timers.setInterval(check, PERIODIC_CHECK_MS);
  }, FIRST_CHECK_DELAY_MS);

  const onReturn = () => {
    if (doc.visibilityState === 'hidden') return;
    // Before any check has started, the hour counts from the scheduler's start.
    const since = lastCheckStartedAt() ?? startedAt;
    if (timers.now() - since >= FOCUS_CHECK_AFTER_MS) check();
  };
  win.addEventListener('focus', onReturn);
  doc.addEventListener('visibilitychange', onReturn);

  return () => {
    timers.clearTimeout(first);
    if (periodic !== undefined) timers.clearInterval(periodic);
    win.removeEventListener('focus', onReturn);
    doc.removeEventListener('visibilitychange', onReturn);
  };
}
