import { ApiClient } from './ApiClient';
import { isPlainObject } from './apiRequest';
import { readJson, sessionValues } from './storage';

/** The resident-facing modules an association may turn off, by the service's section name. */
export const RESIDENT_SECTION_MODULES = {
  messages: 'mesaje',
  interventions: 'interventii',
  emergencies: 'urgente',
  documents: 'documente',
  polls: 'sondaje',
} as const;

const ALL_SECTION_MODULES: readonly string[] = Object.values(RESIDENT_SECTION_MODULES);

function storageKey(tenantId: string): string {
  return `treplinor.residentHidden.${tenantId}`;
}

/** Hidden module ids for an association; nothing stored (or garbage) hides all five until the service says otherwise. */
export function readResidentHidden(tenantId: string): Set<string> {
  const value = readJson(sessionValues, storageKey(tenantId));
  if (!Array.isArray(value)) return new Set(ALL_SECTION_MODULES);
  return new Set(value.filter((entry): entry is string => typeof entry === 'string'));
}

export function hiddenModulesFromSections(sections: unknown): string[] {
  const flags = isPlainObject(sections) ? sections : {};
  return Object.entries(RESIDENT_SECTION_MODULES)
    .filter(([section]) => flags[section] !== true)
    .map(([, module]) => module);
}

/** Recomputes and stores the hidden set; users with the admin menu see every section. */
export async function refreshResidentSections(tenantId: string, hasAdminMenu: boolean): Promise<Set<string>> {
  let hidden: string[];
  if (hasAdminMenu) {
    hidden = [];
  } else {
    try {
      hidden = hiddenModulesFromSections(await ApiClient.get<unknown>('/resident/sections'));
    } catch {
      hidden = [...ALL_SECTION_MODULES];
    }
  }
  sessionValues.set(storageKey(tenantId), JSON.stringify(hidden));
  return new Set(hidden);
}
