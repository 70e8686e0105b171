import { useMemo } from 'react';
import { moduleAccessOf, type ModuleAccess } from './moduleAccessOf';
import { PermissionStore } from './PermissionStore';
import { usePermissions } from './usePermissions';

/** The one way a screen asks what the user may do in its module; follows sign-in, switches and new snapshots. */
export function useModuleAccess(moduleId: string): ModuleAccess {
  const permissions = usePermissions();
  return useMemo(
    () => moduleAccessOf(moduleId, PermissionStore.gateContext()),
    // The gate context is derived from the permission state and the session, both of which re-render this.
    // eslint-disable-next-line react-hooks/exhaustive-deps
    [moduleId, permissions, PermissionStore.role, PermissionStore.isPlatformAdmin],
  );
}
