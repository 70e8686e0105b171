import type { GateContext } from './gates';
import type { PermissionSnapshot } from './permissionSnapshot';
import { isCommitteeRole, isManagerRole, normalizeRole } from './roles';
import type { RouteCheckInput } from './routeCheck';

export interface PermissionSources {
  snapshot: PermissionSnapshot;
  /** The selected association's role as `GET /tenants/mine` gave it. */
  tenantRole: string | null | undefined;
  /** The stored user's platform flag. */
  userIsPlatformAdmin: boolean;
}

/** The gate context of the user from the snapshot, the selected association and the stored user. */
export function gateContextFrom({ snapshot, tenantRole, userIsPlatformAdmin }: PermissionSources): GateContext {
  const role = normalizeRole(snapshot.role ?? tenantRole ?? null);
  const isPlatformAdmin = snapshot.isPlatformAdmin || userIsPlatformAdmin;
  const isManager = isPlatformAdmin || isManagerRole(role);
  return {
    // Without a snapshot of an association (not loaded, or it failed) managers keep their menu.
    can: (key) => (snapshot.tenantId === null ? isManager : isPlatformAdmin || snapshot.permissions.has(key)),
    feat: (key) => snapshot.features[key] ?? true,
    canSeeAdminMenu: isManager || isCommitteeRole(role),
    role,
    isPlatformAdmin,
  };
}

export function routeCheckInputFrom(sources: PermissionSources): RouteCheckInput {
  const gateContext = gateContextFrom(sources);
  return {
    isPlatformAdmin: gateContext.isPlatformAdmin,
    role: gateContext.role,
    snapshotHasTenant: sources.snapshot.tenantId !== null,
    gateContext,
  };
}
