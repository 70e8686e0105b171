import { defaultApiBase } from './apiBase';
import { localValues, readJson } from './storage';
import { API_BASE_KEY } from './storageVersion';

const TOKEN_KEY = 'treplinor.token';
const TENANT_KEY = 'treplinor.tenantId';
const APARTMENT_KEY = 'treplinor.apartmentId';
const USER_KEY = 'treplinor.user';

/** The signed-in user as the service returns it; only these fields are relied on, the rest is kept. */
export interface SessionUser {
  id: number | string;
  name?: string;
  email?: string;
  privacy_accepted?: boolean;
  is_platform_admin?: boolean;
  [field: string]: unknown;
}

function writeOrRemove(key: string, value: string | null): void {
  if (value === null || value === '') localValues.remove(key);
  else localValues.set(key, value);
}

/** The persisted session: a view over local storage with no copy in memory, so every tab and reload agree. */
export const SessionStore = {
  get base(): string {
    return localValues.get(API_BASE_KEY) || defaultApiBase();
  },
  /** Storing the default (or nothing) removes the key, so the default can follow the build or the origin. */
  set base(value: string | null) {
    const trimmed = value?.trim() ?? '';
    writeOrRemove(API_BASE_KEY, trimmed === defaultApiBase() ? null : trimmed);
  },

  get token(): string | null {
    return localValues.get(TOKEN_KEY);
  },
  set token(value: string | null) {
    writeOrRemove(TOKEN_KEY, value);
  },

  get tenantId(): string | null {
    return localValues.get(TENANT_KEY);
  },
  set tenantId(value: string | null) {
    writeOrRemove(TENANT_KEY, value);
  },

  get apartmentId(): string | null {
    return localValues.get(APARTMENT_KEY);
  },
  set apartmentId(value: string | null) {
    writeOrRemove(APARTMENT_KEY, value);
  },

  get user(): SessionUser | null {
    const value = readJson(localValues, USER_KEY);
    return value !== null && typeof value === 'object' && !Array.isArray(value) ? (value as SessionUser) : null;
  },
  set user(value: SessionUser | null) {
    writeOrRemove(USER_KEY, value === null ? null : JSON.stringify(value));
  },

  /** Ends the session; the API base and the storage version stay. */
  clear(): void {
    for (const key of [TOKEN_KEY, TENANT_KEY, APARTMENT_KEY, USER_KEY]) localValues.remove(key);
  },
};
