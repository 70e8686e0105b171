import moduleTableFile from '../../modules/modules.json';
import { gateFromData, readGateData, type Gate, type GateData } from './gates';
import { ROLES, type Role } from './roles';
import { isObject } from './jsonValues';

export type ModuleGroup = 'principal' | 'administrare' | 'contabilitate';

export const MODULE_GROUPS: readonly ModuleGroup[] = ['principal', 'administrare', 'contabilitate'];

export const GROUP_LABELS: Readonly<Record<ModuleGroup, string>> = {
  principal: 'Principal',
  administrare: 'Administrare',
  contabilitate: 'Contabilitate',
};

/** The icon names of the shell's icon set that the catalogue and the quick actions use. */
export const MODULE_ICON_NAMES = [
  'home', 'activity', 'wallet', 'receipt', 'droplet', 'gauge', 'mail', 'wrench', 'alert', 'folder', 'chart',
  'calendar', 'building', 'book', 'users', 'bank', 'briefcase', 'split', 'trending', 'megaphone', 'grid', 'tree',
  'columns', 'wand', 'droplets', 'banknote', 'sparkles', 'clipboard', 'arrows', 'vote', 'file', 'car', 'gavel',
  'mailAlert', 'fileCheck', 'badge', 'package', 'settings', 'cloud', 'coins', 'bookOpen', 'flame', 'import',
  'search', 'lock', 'history', 'power', 'download',
] as const;

export type ModuleIconName = (typeof MODULE_ICON_NAMES)[number];

/**
 * One module of the application. `access` holds one grade letter per role in the order of `ROLES`:
 * W full, R read, P own apartment only, "-" none.
 */
export interface ModuleEntry {
  id: string;
  /** The menu and palette text. */
  label: string;
  route: string;
  group: ModuleGroup;
  access: string;
  gate?: Gate;
  icon: ModuleIconName;
  /** One sentence shown under the label in the palette; searched too. */
  description: string;
  /** Plain lower-case search words (synonyms the label does not carry). */
  keywords: readonly string[];
  /** Whether its screen exists: an entry that is not ready is drawn disabled and never refuses a route. */
  ready: boolean;
  /** The entry also stands for every path below its route. */
  matchPrefix?: boolean;
  /** Shares its route with the receipts list, which stays the current entry for that path. */
  opensNewReceipt?: boolean;
}

/** One entry as the shared module table (modules/modules.json, also built into the service) writes it. */
export interface ModuleData extends Omit<ModuleEntry, 'gate'> {
  gate?: GateData;
}

export interface ModuleTable {
  /** The roles in the order of the letters of `access`. */
  roles: readonly Role[];
  modules: readonly ModuleData[];
}

const GRADE_PATTERN = new RegExp(`^[WRP-]{${ROLES.length}}$`);
const REQUIRED_FIELDS = ['id', 'label', 'route', 'group', 'access', 'icon', 'description', 'keywords', 'ready'];
const OPTIONAL_FIELDS = ['gate', 'matchPrefix', 'opensNewReceipt'];

function isOneOf<T extends string>(values: readonly T[], value: unknown): value is T {
  return typeof value === 'string' && (values as readonly string[]).includes(value);
}

function text(value: unknown, where: string): string {
  if (typeof value !== 'string' || value === '') throw new Error(`${where}: expected a non-empty text`);
  return value;
}

function flag(value: unknown, where: string): boolean {
  if (typeof value !== 'boolean') throw new Error(`${where}: expected true or false`);
  return value;
}

function readModuleData(value: unknown, where: string): ModuleData {
  if (!isObject(value)) throw new Error(`${where}: expected an object`);
  for (const field of Object.keys(value)) {
    if (!REQUIRED_FIELDS.includes(field) && !OPTIONAL_FIELDS.includes(field)) throw new Error(`${where}: unknown field "${field}"`);
  }
  for (const field of REQUIRED_FIELDS) {
    if (!(field in value)) throw new Error(`${where}: missing field "${field}"`);
  }
  const { group, access, icon, keywords, route } = value;
  if (!isOneOf(MODULE_GROUPS, group)) throw new Error(`${where}.group: unknown group ${JSON.stringify(group)}`);
  if (typeof access !== 'string' || !GRADE_PATTERN.test(access)) {
    throw new Error(`${where}.access: expected ${ROLES.length} letters of W, R, P or -, not ${JSON.stringify(access)}`);
  }
  if (!isOneOf(MODULE_ICON_NAMES, icon)) throw new Error(`${where}.icon: unknown icon ${JSON.stringify(icon)}`);
  if (!Array.isArray(keywords) || !keywords.every((keyword) => typeof keyword === 'string' && keyword !== '')) {
    throw new Error(`${where}.keywords: expected a list of non-empty texts`);
  }
  if (!text(route, `${where}.route`).startsWith('/')) throw new Error(`${where}.route: a route starts with "/"`);
  const data: ModuleData = {
    id: text(value.id, `${where}.id`),
    label: text(value.label, `${where}.label`),
    route: text(route, `${where}.route`),
    group,
    access,
    icon,
    description: text(value.description, `${where}.description`),
    keywords: keywords as string[],
    ready: flag(value.ready, `${where}.ready`),
  };
  if (value.gate !== undefined) data.gate = readGateData(value.gate, `${where}.gate`);
  if (value.matchPrefix !== undefined) data.matchPrefix = flag(value.matchPrefix, `${where}.matchPrefix`);
  if (value.opensNewReceipt !== undefined) data.opensNewReceipt = flag(value.opensNewReceipt, `${where}.opensNewReceipt`);
  return data;
}

/** Checks the shared module table read from its file; throws naming the first entry and field that is wrong. */
export function readModuleTable(value: unknown): ModuleTable {
  if (!isObject(value)) throw new Error('module table: expected an object');
  const { roles, modules } = value;
  if (!Array.isArray(roles) || roles.length !== ROLES.length || roles.some((role, index) => role !== ROLES[index])) {
    throw new Error(`module table: roles must be ${ROLES.join(', ')} in this order, as the grade letters are`);
  }
  if (!Array.isArray(modules)) throw new Error('module table: expected a list of modules');
  const seen = new Set<string>();
  const read = modules.map((module: unknown, index) => {
    const data = readModuleData(module, `modules[${index}]`);
    if (seen.has(data.id)) throw new Error(`modules[${index}].id: "${data.id}" appears twice`);
    seen.add(data.id);
    return data;
  });
  return { roles: ROLES, modules: read };
}

function moduleEntry({ gate, ...fields }: ModuleData): ModuleEntry {
  return gate === undefined ? fields : { ...fields, gate: gateFromData(gate) };
}

/** Every module in menu order; the order also breaks ties in search. */
export const moduleCatalogue: readonly ModuleEntry[] = readModuleTable(moduleTableFile).modules.map(moduleEntry);

/** The catalogue entry that a path belongs to, or null. */
export function moduleForRoute(path: string, catalogue: readonly ModuleEntry[] = moduleCatalogue): ModuleEntry | null {
  const exact = catalogue.filter((candidate) => candidate.route === path);
  if (exact.length > 0) return exact.find((candidate) => !candidate.opensNewReceipt) ?? exact[0] ?? null;
  let best: ModuleEntry | null = null;
  for (const candidate of catalogue) {
    if (!candidate.matchPrefix || !path.startsWith(`${candidate.route}/`)) continue;
    if (!best || candidate.route.length > best.route.length) best = candidate;
  }
  return best;
}

/** The query that opens the receipts screen's collection dialog. */
export const NEW_RECEIPT_QUERY = 'incaseaza';

/** Where an entry leads: an entry that issues a receipt opens its screen with the collection dialog. */
export function moduleHref(module: Pick<ModuleEntry, 'route' | 'opensNewReceipt'>): string {
  return module.opensNewReceipt ? `${module.route}?${NEW_RECEIPT_QUERY}=1` : module.route;
}
