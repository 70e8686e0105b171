import type { GateContext } from './gates';
import { accessGrade } from './moduleAccess';
import { moduleCatalogue, type ModuleEntry, type ModuleGroup } from './moduleCatalogue';

export type Visibility = 'visible' | 'hidden';

/** Whether a catalogue entry shows in the menu and palette for this user. */
export function moduleVisibility(module: ModuleEntry, context: GateContext): Visibility {
  const outsidePrincipal = module.group !== 'principal';
  if (!context.isPlatformAdmin && outsidePrincipal && !context.canSeeAdminMenu) return 'hidden';
  const grade = context.isPlatformAdmin ? 'W' : accessGrade(module, context.role);
  if (grade === '-') return 'hidden';
  if (grade === null && outsidePrincipal && !context.canSeeAdminMenu) return 'hidden';
  if (!module.gate) return 'visible';
  // A role graded for the module has the access already; only the association's feature switches still decide.
  const gateContext: GateContext =
    grade === null ? context : { ...context, can: () => true, canSeeAdminMenu: true };
  return module.gate(gateContext) ? 'visible' : 'hidden';
}

export function visibleModules(
  context: GateContext,
  group?: ModuleGroup,
  catalogue: readonly ModuleEntry[] = moduleCatalogue,
): ModuleEntry[] {
  return catalogue.filter(
    (module) => (group === undefined || module.group === group) && moduleVisibility(module, context) === 'visible',
  );
}
