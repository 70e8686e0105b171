import { useEffect, useState } from 'react';
import { AuthState } from '../AuthState';
import { TENANT_CHANGED_EVENT } from '../authEvents';
import { PermissionStore } from '../PermissionStore';
import { readResidentHidden, refreshResidentSections } from '../residentSections';

/** Permissions first (the resident sections depend on the admin menu), then the association's sections. */
async function loadShellData(tenantId: string): Promise<Set<string> | null> {
  void AuthState.loadApartments();
  await PermissionStore.ensure();
  if ((AuthState.tenantId ?? '') !== tenantId) return null;
  return refreshResidentSections(tenantId, PermissionStore.canSeeAdminMenu);
}

/**
 * The shell's start: permissions, resident sections and apartments, again after every switch of association
 * (the permission store forces its own reload on that event). Returns the module ids hidden from this user.
 */
export function useShellStart(): ReadonlySet<string> {
  const [hidden, setHidden] = useState<ReadonlySet<string>>(() => readResidentHidden(AuthState.tenantId ?? ''));

  useEffect(() => {
    let active = true;
    const load = () => {
      void loadShellData(AuthState.tenantId ?? '').then((next) => {
        if (active && next) setHidden(next);
      });
    };
    const onTenantChanged = () => {
      setHidden(readResidentHidden(AuthState.tenantId ?? ''));
      load();
    };
    load();
    window.addEventListener(TENANT_CHANGED_EVENT, onTenantChanged);
    return () => {
      active = false;
      window.removeEventListener(TENANT_CHANGED_EVENT, onTenantChanged);
    };
  }, []);

  return hidden;
}
