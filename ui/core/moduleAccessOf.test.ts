import { describe, expect, it } from 'vitest';
import { moduleAccessOf } from './moduleAccessOf';
import { gateContextFrom } from './permissionContext';
import { EMPTY_SNAPSHOT, parsePermissionSnapshot } from './permissionSnapshot';

const context = (role: string | null, permissions: string[] | null, userIsPlatformAdmin = false) =>
  gateContextFrom({
    snapshot: permissions === null ? EMPTY_SNAPSHOT : parsePermissionSnapshot({ tenant_id: 5, role, permissions }),
    tenantRole: role,
    userIsPlatformAdmin,
  });

describe('module access', () => {
  it.each<[string, string, string[] | null, boolean, boolean]>([
    // module, role, snapshot permissions (null: none loaded yet), can read, can write
    ['apartamente', 'admin', ['apartments.manage'], true, true],
    ['apartamente', 'Administrator', null, true, true],
    ['apartamente', 'president', ['apartments.manage'], true, true],
    ['apartamente', 'treasurer', ['apartments.manage'], true, false],
    ['apartamente', 'treasurer', ['apartments.view'], false, false],
    ['apartamente', 'resident', ['apartments.manage'], false, false],
    ['coloane-tabel', 'accountant', ['bills.generate'], true, true],
    ['coloane-tabel', 'censor', ['bills.generate'], true, false],
    ['coloane-tabel', 'secretary', ['bills.generate'], false, false],
    ['no-such-module', 'admin', ['apartments.manage'], false, false],
  ])('%s for %s with %o: read %s, write %s', (moduleId, role, permissions, canRead, canWrite) => {
    expect(moduleAccessOf(moduleId, context(role, permissions))).toMatchObject({ canRead, canWrite });
  });

  it('a platform administrator reads and writes every module, whatever the role', () => {
    expect(moduleAccessOf('coloane-tabel', context('resident', [], true))).toMatchObject({ canRead: true, canWrite: true });
  });

  it('answers permission keys from the snapshot', () => {
    const access = moduleAccessOf('apartamente', context('treasurer', ['apartments.view']));
    expect([access.can('apartments.view'), access.can('apartments.manage')]).toEqual([true, false]);
  });
});
