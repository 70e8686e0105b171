import { describe, expect, it } from 'vitest';
import { moduleCatalogue, moduleForRoute } from './moduleCatalogue';
import { routeCheckInputFrom } from './permissionContext';
import { EMPTY_SNAPSHOT, parsePermissionSnapshot } from './permissionSnapshot';
import { isRouteAllowed } from './routeCheck';

interface Who {
  role?: string;
  tenantRole?: string;
  features?: Record<string, boolean>;
  permissions?: string[];
  platformAdmin?: boolean;
}

// Gates apply only to entries whose screens exist; the table below checks them as if every screen did.
const BUILT = moduleCatalogue.map((module) => ({ ...module, ready: true }));

function allowed(path: string, who: Who, catalogue = BUILT): boolean {
  const loaded = who.role !== undefined || who.platformAdmin !== undefined;
  const snapshot = loaded
    ? parsePermissionSnapshot({
        tenant_id: 3,
        role: who.role ?? null,
        features: who.features ?? {},
        permissions: who.permissions ?? [],
      })
    : EMPTY_SNAPSHOT;
  return isRouteAllowed(
    path,
    routeCheckInputFrom({ snapshot, tenantRole: who.tenantRole, userIsPlatformAdmin: who.platformAdmin === true }),
    catalogue,
  );
}

const ALL_BILLING_KEYS = ['bills.generate'];

describe('route check', () => {
  it.each<[string, string, Who, boolean]>([
    ['treasurer is refused the cash register by the "/finance/" rule', '/finance/cash-register', { role: 'treasurer' }, false],
    ['accountant opens the cash register', '/finance/cash-register', { role: 'accountant' }, true],
    ['vice-president is refused the committee page', '/committee', { role: 'vice_president', permissions: ['apartments.view'] }, false],
    ['secretary is refused the committee page', '/committee', { role: 'secretary', permissions: ['apartments.view'] }, false],
    ['treasurer is refused the committee page', '/committee', { role: 'treasurer', permissions: ['apartments.view'] }, false],
    ['censor opens the committee page', '/committee', { role: 'censor', permissions: ['apartments.view'] }, true],
    ['rules also cover the paths below them', '/admin/members/12', { role: 'accountant' }, false],
    ['trailing slashes do not dodge a rule', '/admin/members///', { role: 'accountant' }, false],
    ['the first matching rule wins', '/accounting/bank-export', { role: 'censor' }, false],
    ['a later rule covers the rest of the prefix', '/accounting/reports', { role: 'censor', permissions: ['reports.financial'] }, true],
    ['billing off refuses the bill generation to an admin', '/admin/generate-bills', { role: 'admin', permissions: ALL_BILLING_KEYS, features: { billing: false } }, false],
    ['billing on lets the admin in', '/admin/generate-bills', { role: 'admin', permissions: ALL_BILLING_KEYS }, true],
    ['a gate key the snapshot lacks refuses', '/admin/generate-bills', { role: 'admin' }, false],
    ['a resident is refused administration pages', '/admin/apartments', { role: 'resident', permissions: ['apartments.manage'] }, false],
    ['a resident opens the own bills', '/bills', { role: 'resident' }, true],
    ['a resident opens the polls whatever the sections say', '/polls', { role: 'resident' }, true],
    ['"Administrator" from the service is an admin', '/admin/members', { role: 'Administrator', permissions: ['users.manage'] }, true],
    ['a platform admin passes the role rules', '/admin/members', { role: 'resident', platformAdmin: true }, true],
    ['no role known lets every path through', '/admin/members', {}, true],
    ['before permissions load the association role applies', '/finance/receipts', { tenantRole: 'treasurer' }, false],
    ['before permissions load no gate is checked', '/admin/generate-bills', { tenantRole: 'admin' }, true],
    ['paths outside the catalogue pass', '/profile', { role: 'resident' }, true],
  ])('%s', (_case, path, who, expected) => {
    expect(allowed(path, who)).toBe(expected);
  });

  it('an entry whose screen is not built refuses nothing beyond the role rules', () => {
    const notBuilt = BUILT.map((module) => (module.id === 'liste-plata' ? { ...module, ready: false } : module));
    const admin = { role: 'admin', features: { billing: false } };
    expect(allowed('/admin/generate-bills', admin, notBuilt)).toBe(true);
    expect(allowed('/admin/generate-bills', { role: 'resident' }, notBuilt)).toBe(false);
  });
});

describe('moduleForRoute', () => {
  it.each([
    ['/finance/receipts', 'chitante'],
    ['/dashboard', 'acasa'],
    ['/meetings/12/agenda', 'sedinte'],
    ['/expense-claims/4', 'decontari'],
    ['/meetingsx', null],
    ['/admin/apartments/12', null],
    ['/nowhere', null],
  ])('%s → %s', (path, id) => {
    expect(moduleForRoute(path)?.id ?? null).toBe(id);
  });
});
