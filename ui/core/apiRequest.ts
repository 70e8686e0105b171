import { ApiError } from './ApiError';
import { apiOrigin } from './apiBase';
import { markDataChanged } from './dataChanged';
import { runListeners, sessionExpiredListeners } from './sessionListeners';
import { SessionStore } from './SessionStore';

export type QueryValue = string | number | boolean | null | undefined;
export type Query = Record<string, QueryValue>;

export interface ApiRequestOptions {
  method?: string;
  query?: Query;
  /** Any JSON value; undefined means no body. */
  body?: unknown;
  /** Sends neither the token nor the tenant (sign-in and other public calls). */
  anonymous?: boolean;
  /** Returns the whole parsed answer instead of its "data". */
  envelope?: boolean;
  signal?: AbortSignal;
  /** A POST that only computes an answer (a preview): open screens have nothing to reload after it. */
  computesOnly?: boolean;
  /** Extra request headers (an idempotency key). */
  headers?: Record<string, string>;
}

export const SESSION_EXPIRED_MESSAGE = 'Sesiunea a expirat. Conectează-te din nou.';
export const OFFLINE_MESSAGE = 'Nu ai conexiune la internet.';

/** API base without its trailing "/", the path, and every query value except null, undefined and "". */
export function apiUrl(path: string, query?: Query): string {
  const url = SessionStore.base.replace(/\/$/, '') + path;
  if (!query) return url;
  const params = new URLSearchParams();
  for (const [key, value] of Object.entries(query)) {
    if (value === null || value === undefined || value === '') continue;
    params.set(key, String(value));
  }
  const search = params.toString();
  if (search === '') return url;
  return url + (url.includes('?') ? '&' : '?') + search;
}

/** Bearer token and selected association, when present. */
export function sessionHeaders(): Record<string, string> {
  const headers: Record<string, string> = {};
  const token = SessionStore.token;
  const tenantId = SessionStore.tenantId;
  if (token) headers.Authorization = `Bearer ${token}`;
  if (tenantId) headers['X-Tenant-ID'] = tenantId;
  return headers;
}

export function isPlainObject(value: unknown): value is Record<string, unknown> {
  return value !== null && typeof value === 'object' && !Array.isArray(value);
}

export function networkError(cause: unknown): ApiError {
  const online = typeof navigator === 'undefined' || navigator.onLine !== false;
  const message = online
    ? `Serverul nu răspunde (${apiOrigin(SessionStore.base)}). Încearcă din nou.`
    : OFFLINE_MESSAGE;
  return new ApiError(message, 0, cause);
}

/** fetch that turns "no answer" into the network ApiError. */
export async function send(url: string, init: RequestInit): Promise<Response> {
  try {
    return await fetch(url, init);
  } catch (cause) {
    throw networkError(cause);
  }
}

/** The session is over: forget it, tell whoever holds a copy, and fail the call. */
export function sessionExpired(): ApiError {
  SessionStore.clear();
  runListeners(sessionExpiredListeners);
  return new ApiError(SESSION_EXPIRED_MESSAGE, 401);
}

/** Empty text is null; JSON is parsed; anything else stays as the raw text. */
export async function readBody(response: Response): Promise<unknown> {
  let text: string;
  try {
    text = await response.text();
  } catch (cause) {
    throw networkError(cause);
  }
  if (text === '') return null;
  try {
    return JSON.parse(text) as unknown;
  } catch {
    return text;
  }
}

export function errorFromAnswer(status: number, body: unknown): ApiError {
  const message = isPlainObject(body) ? body.message : undefined;
  const text = message === undefined || message === null || message === '' ? `Eroare ${status}` : String(message);
  return new ApiError(text, status, body);
}

/** The one path to the service: adds the session headers, unwraps the answer and reports writes. */
export async function apiRequest<T = unknown>(path: string, options: ApiRequestOptions = {}): Promise<T> {
  const method = (options.method ?? 'GET').toUpperCase();
  const hasBody = options.body !== undefined;
  const headers: Record<string, string> = {
    Accept: 'application/json',
    ...(hasBody ? { 'Content-Type': 'application/json' } : {}),
    ...(options.anonymous ? {} : sessionHeaders()),
    ...options.headers,
  };
  const init: RequestInit = { method, headers };
  if (hasBody) init.body = JSON.stringify(options.body);
  if (options.signal) init.signal = options.signal;

  const response = await send(apiUrl(path, options.query), init);

  if (response.status === 401 && !options.anonymous) throw sessionExpired();
  const changed = options.computesOnly ? 'GET' : method;
  if (response.status === 204) {
    markDataChanged(changed);
    return undefined as T;
  }

  const body = await readBody(response);
  if (!response.ok) throw errorFromAnswer(response.status, body);

  markDataChanged(changed);
  if (options.envelope) return body as T;
  if (isPlainObject(body) && 'data' in body && !('current_page' in body)) return body.data as T;
  return body as T;
}
