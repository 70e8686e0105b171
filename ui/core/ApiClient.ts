import { ApiError } from './ApiError';
import {
  apiRequest,
  apiUrl,
  errorFromAnswer,
  isPlainObject,
  networkError,
  readBody,
  send,
  sessionExpired,
  sessionHeaders,
  type Query,
} from './apiRequest';

export interface PagedResult<T> {
  data: T[];
  meta?: Record<string, unknown>;
  links?: Record<string, unknown>;
}

export type UploadPart = Blob | string;
export type UploadField = string | number | boolean | null | undefined;

export const EMPTY_FILE_MESSAGE = 'Fișierul trimis de server e gol.';
const BINARY_ACCEPT = 'application/pdf, application/octet-stream';
const DOWNLOAD_URL_LIFETIME_MS = 30_000;

/** Both paged shapes the service speaks: the paginator's flat object and {data, meta, links}. */
export function toPagedResult<T>(answer: unknown): PagedResult<T> {
  if (Array.isArray(answer)) return { data: answer as T[] };
  if (!isPlainObject(answer)) return { data: [] };
  const data = Array.isArray(answer.data) ? (answer.data as T[]) : [];
  if ('current_page' in answer) {
    const meta = { ...answer };
    delete meta.data;
    return { data, meta };
  }
  const result: PagedResult<T> = { data };
  if (isPlainObject(answer.meta)) result.meta = answer.meta;
  if (isPlainObject(answer.links)) result.links = answer.links;
  return result;
}

async function failedAnswer(response: Response): Promise<ApiError> {
  if (response.status === 401) return sessionExpired();
  return errorFromAnswer(response.status, await readBody(response));
}

async function fetchBinary(url: string, method: string, signal?: AbortSignal): Promise<Uint8Array> {
  const init: RequestInit = { method, headers: { Accept: BINARY_ACCEPT, ...sessionHeaders() } };
  if (signal) init.signal = signal;
  let response: Response;
  try {
    response = await fetch(url, init);
  } catch (cause) {
    // The caller replaced this request: let it see its own abort rather than a server error.
    if (signal?.aborted) throw cause;
    throw networkError(cause);
  }
  if (!response.ok) throw await failedAnswer(response);
  let bytes: Uint8Array;
  try {
    bytes = new Uint8Array(await response.arrayBuffer());
  } catch (cause) {
    if (signal?.aborted) throw cause;
    throw networkError(cause);
  }
  if (bytes.byteLength === 0) throw new ApiError(EMPTY_FILE_MESSAGE, 0);
  return bytes;
}

function saveAsDownload(bytes: Uint8Array, fileName: string, type: string): void {
  const url = URL.createObjectURL(new Blob([bytes as BlobPart], { type }));
  const link = document.createElement('a');
  link.href = url;
  link.download = fileName;
  link.rel = 'noopener';
  link.style.display = 'none';
  document.body.appendChild(link);
  link.click();
  link.remove();
  // The browser may still be reading the object URL after click() returns.
  setTimeout(() => URL.revokeObjectURL(url), DOWNLOAD_URL_LIFETIME_MS);
}

/** The verbs every screen uses; all throw ApiError. */
export const ApiClient = {
  get<T = unknown>(path: string, query?: Query, signal?: AbortSignal): Promise<T> {
    return apiRequest<T>(path, { method: 'GET', ...(query ? { query } : {}), ...(signal ? { signal } : {}) });
  },
  post<T = unknown>(path: string, body?: unknown): Promise<T> {
    return apiRequest<T>(path, { method: 'POST', body });
  },
  put<T = unknown>(path: string, body?: unknown): Promise<T> {
    return apiRequest<T>(path, { method: 'PUT', body });
  },
  patch<T = unknown>(path: string, body?: unknown): Promise<T> {
    return apiRequest<T>(path, { method: 'PATCH', body });
  },
  delete<T = unknown>(path: string, body?: unknown): Promise<T> {
    return apiRequest<T>(path, { method: 'DELETE', body });
  },

  async paged<T = unknown>(path: string, query?: Query, signal?: AbortSignal): Promise<PagedResult<T>> {
    const answer = await apiRequest(path, {
      method: 'GET',
      envelope: true,
      ...(query ? { query } : {}),
      ...(signal ? { signal } : {}),
    });
    return toPagedResult<T>(answer);
  },

  /** Multipart POST: files and texts first, then the fields as text. Uploads do not mark data changed. */
  async upload<T = unknown>(
    path: string,
    parts: Record<string, UploadPart>,
    fields: Record<string, UploadField> = {},
    signal?: AbortSignal,
  ): Promise<T> {
    const form = new FormData();
    for (const [key, part] of Object.entries(parts)) form.append(key, part);
    for (const [key, value] of Object.entries(fields)) {
      if (value !== null && value !== undefined) form.append(key, String(value));
    }
    // No Content-Type: the transport writes the multipart boundary itself.
    const response = await send(apiUrl(path), {
      method: 'POST',
      headers: { Accept: 'application/json', ...sessionHeaders() },
      body: form,
      ...(signal ? { signal } : {}),
    });
    if (!response.ok) throw await failedAnswer(response);
    const body = await readBody(response);
    return (isPlainObject(body) && 'data' in body ? body.data : body) as T;
  },

  /** A file from the service (PDF or other) as bytes; an empty file is an error. */
  bytes(path: string, query?: Query, signal?: AbortSignal, method = 'GET'): Promise<Uint8Array> {
    return fetchBinary(apiUrl(path, query), method.toUpperCase(), signal);
  },

  /** A file from the service offered to the user as a download named `fileName`. */
  async download(path: string, fileName: string): Promise<void> {
    const bytes = await fetchBinary(apiUrl(path), 'GET');
    saveAsDownload(bytes, fileName, 'application/octet-stream');
  },
};
