import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import { defaultApiBase } from './apiBase';
import { SessionStore } from './SessionStore';
import { takeDashboardDirty, isDashboardDirty, markDataChanged } from './dataChanged';
import { applyStorageVersionRule } from './storageVersion';

beforeEach(() => {
  localStorage.clear();
  sessionStorage.clear();
});
afterEach(() => {
  vi.restoreAllMocks();
});

function breakStorage(): void {
  for (const method of ['getItem', 'setItem', 'removeItem'] as const) {
    vi.spyOn(Storage.prototype, method).mockImplementation(() => {
      throw new DOMException('denied', 'SecurityError');
    });
  }
}

describe('storage-version rule', () => {
  it.each([
    ['no version', null, null],
    ['an older version', '2', null],
    ['version 3', '3', 'https://alt.example/api/v1'],
  ])('with %s the stored API base becomes %j', (_case, version, expectedBase) => {
    if (version) localStorage.setItem('treplinor.storageVersion', version);
    localStorage.setItem('treplinor.apiBase', 'https://alt.example/api/v1');
    localStorage.setItem('treplinor.token', 'tok');

    applyStorageVersionRule();

    expect(localStorage.getItem('treplinor.apiBase')).toBe(expectedBase);
    expect(localStorage.getItem('treplinor.storageVersion')).toBe('3');
    expect(localStorage.getItem('treplinor.token')).toBe('tok');
  });

  it('is skipped when storage fails', () => {
    breakStorage();
    expect(() => applyStorageVersionRule()).not.toThrow();
  });
});

describe('SessionStore', () => {
  it('defaults the base to the build setting, not the page origin, and forgets a base equal to the default', () => {
    expect(SessionStore.base).toBe(defaultApiBase());
    expect(SessionStore.base).toMatch(/^http:\/\/127\.0\.0\.1:\d+\/api\/v1$/);
    expect(new URL(SessionStore.base).origin).not.toBe(window.location.origin);
    SessionStore.base = ' https://alt.example/api/v1 ';
    expect(SessionStore.base).toBe('https://alt.example/api/v1');
    SessionStore.base = defaultApiBase();
    expect(localStorage.getItem('treplinor.apiBase')).toBeNull();
  });

  it('removes a value set to null and reads an unusable user as null', () => {
    SessionStore.token = 'tok';
    SessionStore.token = null;
    expect(localStorage.getItem('treplinor.token')).toBeNull();

    for (const stored of ['{not json', '"text"', '[1]', 'null']) {
      localStorage.setItem('treplinor.user', stored);
      expect(SessionStore.user).toBeNull();
    }
    SessionStore.user = { id: 3, name: 'Ion', extra: { kept: true } };
    expect(SessionStore.user).toEqual({ id: 3, name: 'Ion', extra: { kept: true } });
  });

  it('clear keeps the API base and the storage version', () => {
    localStorage.setItem('treplinor.storageVersion', '3');
    SessionStore.base = 'https://alt.example/api/v1';
    SessionStore.token = 'tok';
    SessionStore.tenantId = '1';
    SessionStore.apartmentId = '2';
    SessionStore.user = { id: 1 };
    localStorage.setItem('treplinor.theme', 'dark');

    SessionStore.clear();

    expect(Object.keys(localStorage).sort()).toEqual(['treplinor.apiBase', 'treplinor.storageVersion', 'treplinor.theme']);
  });

  it('never throws when storage fails: reads are absent, writes ignored', () => {
    breakStorage();
    expect(SessionStore.token).toBeNull();
    expect(SessionStore.user).toBeNull();
    expect(SessionStore.base).toBe(defaultApiBase());
    expect(() => {
      SessionStore.token = 'tok';
      SessionStore.clear();
      markDataChanged('POST');
    }).not.toThrow();
    expect(isDashboardDirty()).toBe(false);
    expect(takeDashboardDirty()).toBe(false);
  });
});

describe('dashboard dirty flag', () => {
  it('is taken once', () => {
    markDataChanged('get');
    expect(takeDashboardDirty()).toBe(false);
    markDataChanged('delete');
    expect(takeDashboardDirty()).toBe(true);
    expect(takeDashboardDirty()).toBe(false);
  });
});
