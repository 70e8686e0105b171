import type { GateContext } from './gates';
import { moduleForRoute, type ModuleEntry } from './moduleCatalogue';
import { moduleVisibility } from './moduleVisibility';
import { localValues, readJson } from './storage';

const STORAGE_KEY = 'treplinor.recentRoutes';
const MAX_RECENT = 5;

function storedRoutes(): string[] {
  const value = readJson(localValues, STORAGE_KEY);
  return Array.isArray(value) ? value.filter((entry): entry is string => typeof entry === 'string') : [];
}

/** Puts a module's page first in the recent list (paths outside the catalogue are not remembered). */
export function rememberRoute(path: string): void {
  if (!moduleForRoute(path)) return;
  const routes = [path, ...storedRoutes().filter((route) => route !== path)].slice(0, MAX_RECENT);
  localValues.set(STORAGE_KEY, JSON.stringify(routes));
}

/** The recently opened modules this user may still see, newest first, each once. */
export function recentModules(context: GateContext): ModuleEntry[] {
  const modules: ModuleEntry[] = [];
  for (const path of storedRoutes()) {
    const module = moduleForRoute(path);
    if (!module || modules.includes(module)) continue;
    if (moduleVisibility(module, context) === 'visible') modules.push(module);
  }
  return modules;
}
