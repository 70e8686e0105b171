import { ApiError } from '../../core/ApiError';

export const RETRY_DELAYS_MS = [400, 800] as const;

/** Only a missing answer, a busy service or its own failure may go away on a second try. */
export function isRetryable(error: unknown): boolean {
  if (!(error instanceof ApiError)) return !(error instanceof DOMException && error.name === 'AbortError');
  return error.status === 0 || error.status === 429 || error.status >= 500;
}

const pause = (ms: number) => new Promise<void>((resolve) => setTimeout(resolve, ms));

/** At most 3 attempts, waiting 400 ms then 800 ms between them. */
export async function withRetry<T>(call: () => Promise<T>, wait: (ms: number) => Promise<void> = pause): Promise<T> {
  for (let attempt = 0; ; attempt++) {
    try {
      return await call();
    } catch (error) {
      const delay = RETRY_DELAYS_MS[attempt];
      if (delay === undefined || !isRetryable(error)) throw error;
      await wait(delay);
    }
  }
}
