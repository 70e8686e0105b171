import { moduleCatalogue, type ModuleEntry } from './moduleCatalogue';
import { roleIndex } from './roles';

export type AccessGrade = 'R' | 'W' | 'P' | '-';

/** Access grade per module id: one letter per role, in the order of `ROLES`. */
export const moduleAccess: Readonly<Record<string, string>> = Object.freeze(
  Object.fromEntries(moduleCatalogue.map((module) => [module.id, module.access])),
);

/** The grade of a (normalised) role for a module; null when the role is unknown or the module has no grade. */
export function accessGrade(module: Pick<ModuleEntry, 'access'>, role: string | null): AccessGrade | null {
  const index = roleIndex(role);
  if (index < 0) return null;
  const letter = module.access[index];
  return letter === 'R' || letter === 'W' || letter === 'P' || letter === '-' ? letter : null;
}
