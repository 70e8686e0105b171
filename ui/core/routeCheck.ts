import type { GateContext } from './gates';
import { moduleCatalogue, moduleForRoute, type ModuleEntry } from './moduleCatalogue';
import { allowedRolesFor } from './routeRoleRules';

export interface RouteCheckInput {
  /** The stored user's flag or the snapshot's. */
  isPlatformAdmin: boolean;
  /** Normalised: the snapshot's role, else the selected association's. */
  role: string | null;
  /** Whether the permission snapshot in use belongs to an association. */
  snapshotHasTenant: boolean;
  gateContext: GateContext;
}

export function normalizePath(path: string): string {
  const trimmed = path.replace(/\/+$/, '');
  return trimmed === '' ? '/' : trimmed;
}

/** Whether an application page may be drawn; the service still answers 403 for what slips through. */
export function isRouteAllowed(
  rawPath: string,
  input: RouteCheckInput,
  catalogue: readonly ModuleEntry[] = moduleCatalogue,
): boolean {
  const path = normalizePath(rawPath);
  if (input.isPlatformAdmin) return true;
  if (input.role === null) return true;
  const roles = allowedRolesFor(path);
  if (roles && !(roles as readonly string[]).includes(input.role)) return false;
  if (input.snapshotHasTenant) {
    const module = moduleForRoute(path, catalogue);
    if (module && module.ready) {
      if (module.group !== 'principal' && !input.gateContext.canSeeAdminMenu) return false;
      if (module.gate && !module.gate(input.gateContext)) return false;
    }
  }
  return true;
}
