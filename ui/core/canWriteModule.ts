import { accessGrade } from './moduleAccess';
import { moduleCatalogue } from './moduleCatalogue';
import { normalizeRole } from './roles';

/** Whether the role's grade for a catalogue module is full access, as the service decides its writes. */
export function canWriteModule(moduleId: string, isPlatformAdmin: boolean, tenantRole: string | null | undefined): boolean {
  if (isPlatformAdmin) return true;
  const module = moduleCatalogue.find((entry) => entry.id === moduleId);
  return module !== undefined && accessGrade(module, normalizeRole(tenantRole)) === 'W';
}
