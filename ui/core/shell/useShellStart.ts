import { useEffect, useState } from 'react';
import { AuthState } from '../../core/AuthState';
import { TENANT_CHANGED_EVENT } from '../../core/authEvents';
import { PermissionStore } from '../../core/PermissionStore';
import { readResidentHidden, refreshResidentSections } from '../../core/residentSections';

/** Permissions first (the resident sections depend on the admin menu), then the association's sections. */
async function loadFrameData(tenantId: string): Promise<Set<string> | null> {
  void AuthState.loadApartments();
  await PermissionStore.ensure();
  if ((AuthState.tenantId ?? '') !== tenantId) return null;
  return refreshResidentSections(tenantId, PermissionStore.canSeeAdminMenu);
}

/**
 * The frame's start: permissions, resident sections and apartments, again after every switch of association
 * (the permission store forces its own reload on that event). Returns the module ids hidden from this user.
 */
export function useFrameStart(): ReadonlySet<string> {
  const [hidden, setHidden] = useState<ReadonlySet<string>>(() => readResidentHidden(AuthState.tenantId ?? ''));

  useEffect(() => {
    let active = true;
    const load = () => {
      void loadFrameData(AuthState.tenantId ?? '').then((next) => {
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
