import { vi } from 'vitest';

export interface HeldRequest {
  url: URL;
  headers: Record<string, string>;
  method: string;
  /** Answers the request with a JSON body. */
  reply(status: number, body: unknown): void;
  fail(): void;
}

/**
 * Replaces fetch with one whose answers wait until the test gives them, so that the order in which overlapping
 * requests finish can be arranged. `auto` answers at once instead.
 */
export function installHeldFetch(auto?: (request: HeldRequest) => void): { requests: HeldRequest[]; setAuto(next?: (request: HeldRequest) => void): void } {
  const requests: HeldRequest[] = [];
  let autoAnswer = auto;
  vi.stubGlobal('fetch', (input: string, init: RequestInit = {}) => {
    return new Promise<Response>((resolve, reject) => {
      const request: HeldRequest = {
        url: new URL(input),
        headers: (init.headers ?? {}) as Record<string, string>,
        method: init.method ?? 'GET',
        reply: (status, body) =>
          resolve(new Response(body === undefined ? null : JSON.stringify(body), { status, headers: { 'Content-Type': 'application/json' } })),
        fail: () => reject(new TypeError('fetch failed')),
      };
      requests.push(request);
      autoAnswer?.(request);
    });
  });
  return {
    requests,
    setAuto(next) {
      autoAnswer = next;
    },
  };
}
