import type { GateContext } from './gates';
import { accessGrade } from './moduleAccess';
import { moduleCatalogue } from './moduleCatalogue';

export interface ModuleAccess {
  /** The module's screen may be opened (own-apartment grades included). */
  canRead: boolean;
  /** Add, edit, delete and the module's other writes; the service decides the same way. */
  canWrite: boolean;
  /** One permission key as the service names it ("bills.generate" …). */
  can: (key: string) => boolean;
}

/** What the user may do in one module: the catalogue grade of the role, its gate, and the permission snapshot. */
export function moduleAccessOf(moduleId: string, context: GateContext): ModuleAccess {
  const module = moduleCatalogue.find((entry) => entry.id === moduleId);
  const grade = module ? accessGrade(module, context.role) : null;
  const gateOpen = module?.gate ? module.gate(context) : true;
  return {
    canRead: context.isPlatformAdmin || (grade !== null && grade !== '-' && gateOpen),
    canWrite: context.isPlatformAdmin || grade === 'W',
    can: (key) => context.can(key),
  };
}
