import { beforeEach, describe, expect, it } from 'vitest';
import type { GateContext } from './gates';
import { recentModules, rememberRoute } from './recentRoutes';

const KEY = 'treplinor.recentRoutes';
const stored = () => JSON.parse(localStorage.getItem(KEY) ?? 'null') as unknown;

function context(role: string): GateContext {
  return { can: () => true, feat: () => true, canSeeAdminMenu: role !== 'resident', role, isPlatformAdmin: false };
}

beforeEach(() => localStorage.clear());

describe('recent pages', () => {
  it('keeps five paths, newest first, moving a revisited one to the top without a copy', () => {
    for (const path of ['/dashboard', '/bills', '/messages', '/polls', '/documents', '/maintenance']) rememberRoute(path);
    expect(stored()).toEqual(['/maintenance', '/documents', '/polls', '/messages', '/bills']);
    rememberRoute('/polls');
    expect(stored()).toEqual(['/polls', '/maintenance', '/documents', '/messages', '/bills']);
  });

  it('remembers only module pages', () => {
    rememberRoute('/profile');
    rememberRoute('/nowhere');
    expect(stored()).toBeNull();
  });

  it('records "/finance/receipts" under "Chitanțe" and lists a module once', () => {
    rememberRoute('/meetings/4');
    rememberRoute('/finance/receipts');
    rememberRoute('/meetings/9');
    expect(recentModules(context('admin')).map((module) => module.label)).toEqual(['Ședințe', 'Chitanțe']);
  });

  it('drops modules the user may no longer see and survives garbage in storage', () => {
    rememberRoute('/admin/apartments');
    rememberRoute('/bills');
    expect(recentModules(context('resident')).map((module) => module.id)).toEqual(['facturi']);
    localStorage.setItem(KEY, '{"not":"a list"}');
    expect(recentModules(context('admin'))).toEqual([]);
    localStorage.setItem(KEY, '[3, "/bills", null]');
    expect(recentModules(context('admin')).map((module) => module.id)).toEqual(['facturi']);
  });
});
