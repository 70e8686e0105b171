import { describe, expect, it } from 'vitest';
import { gateContextFrom } from './permissionContext';
import { moduleCatalogue } from './moduleCatalogue';
import { moduleVisibility, visibleModules } from './moduleVisibility';
import { parsePermissionSnapshot } from './permissionSnapshot';
import { normalizeRole } from './roles';

interface Who {
  role?: string | null;
  tenantRole?: string | null;
  permissions?: string[];
  features?: Record<string, boolean>;
  platformAdmin?: boolean;
  /** Without a tenant id the snapshot is the empty one (not loaded yet, or failed). */
  loaded?: boolean;
}

function contextFor(who: Who) {
  const snapshot = parsePermissionSnapshot(
    who.loaded === false
      ? {}
      : {
          tenant_id: 1,
          role: who.role ?? null,
          permissions: who.permissions ?? [],
          features: who.features ?? {},
          is_platform_admin: who.platformAdmin === true,
        },
  );
  return gateContextFrom({ snapshot, tenantRole: who.tenantRole, userIsPlatformAdmin: false });
}

function visible(moduleId: string, who: Who): boolean {
  const module = moduleCatalogue.find((entry) => entry.id === moduleId);
  if (!module) throw new Error(`no module ${moduleId}`);
  return moduleVisibility(module, contextFor(who)) === 'visible';
}

describe('role names from the service', () => {
  it.each([
    ['Administrator', 'admin'],
    ['ADMIN', 'admin'],
    ['cenzor', 'censor'],
    ['Cenzor', 'censor'],
    ['committee_member', 'committee_member'],
    [' resident ', 'resident'],
    ['', null],
    [null, null],
    [42, null],
  ])('%j reads as %j', (raw, expected) => {
    expect(normalizeRole(raw)).toBe(expected);
  });

  it('a role spelled the Romanian way gets the same menu as the English one', () => {
    const names = (role: string) => visibleModules(contextFor({ role, permissions: ['accounting.view'] })).map((m) => m.id);
    expect(names('cenzor')).toEqual(names('censor'));
    expect(names('Administrator')).toEqual(names('admin'));
  });
});

describe('grades × gates × features → visibility', () => {
  it.each<[string, string, Who, boolean]>([
    ['a resident sees the own-apartment grade without any key', 'facturi', { role: 'resident' }, true],
    ['a resident never sees a "-" grade', 'apartamente', { role: 'resident', permissions: ['apartments.manage'] }, false],
    ['a resident never sees administration entries', 'sedinte', { role: 'resident', permissions: ['meetings.view'] }, false],
    ['a treasurer sees the cash register (W, no gate)', 'registru-casa', { role: 'treasurer' }, true],
    ['a graded role passes permission gates it lacks', 'conducere', { role: 'vice_president' }, true],
    ['a graded role still needs the feature', 'facturi-furnizori', { role: 'treasurer', features: { provider_invoices: false } }, false],
    ['billing off hides the payment lists even for W', 'liste-plata', { role: 'admin', features: { billing: false } }, false],
    ['billing off hides them for a platform admin too', 'liste-plata', { role: 'resident', platformAdmin: true, features: { billing: false } }, false],
    ['billing on shows them to an admin', 'liste-plata', { role: 'admin', features: { billing: true } }, true],
    ['a switch the service leaves out counts as on', 'liste-plata', { role: 'accountant' }, true],
    ['a platform admin sees every graded entry', 'declarare-persoane', { role: 'resident', platformAdmin: true }, true],
    ['only managers see the health of all associations', 'sanatate-asociatii', { role: 'treasurer' }, false],
    ['either feature of an or-gate is enough', 'transmite-index', { role: 'resident', features: { resident_meter_submit: true } }, true],
    ['the outer feature of the gate must be on', 'transmite-index', { role: 'admin', features: { meters: false } }, false],
    // An unknown role has no grade: the gate is evaluated with the real permissions.
    ['unknown role: the gate decides with the real keys', 'transmite-index', { role: 'janitor', features: { resident_meter_submit: false } }, false],
    ['unknown role: principal entries without gate show', 'acasa', { role: 'janitor' }, true],
    ['unknown role: no admin menu, no administration', 'calendar', { role: 'janitor', permissions: ['maintenance.view'] }, false],
    ['not loaded: the association role still grades', 'apartamente', { loaded: false, tenantRole: 'admin' }, true],
    ['not loaded, no role known: only the principal group', 'apartamente', { loaded: false }, false],
  ])('%s', (_case, moduleId, who, expected) => {
    expect(visible(moduleId, who)).toBe(expected);
  });

  it('keeps catalogue order and filters by group', () => {
    const context = contextFor({ role: 'admin', permissions: ['accounting.view', 'reports.financial'] });
    const all = visibleModules(context).map((m) => m.id);
    const accounting = visibleModules(context, 'contabilitate').map((m) => m.id);
    expect(all.indexOf('acasa')).toBe(0);
    expect(accounting[0]).toBe('registru-casa');
    expect(accounting.every((id) => all.includes(id))).toBe(true);
    expect(all.filter((id) => accounting.includes(id))).toEqual(accounting);
  });
});
