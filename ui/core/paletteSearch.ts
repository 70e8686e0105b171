import { GROUP_LABELS, MODULE_GROUPS, type ModuleEntry, type ModuleGroup, type ModuleIconName } from './moduleCatalogue';
import { quickActions, SUGGESTED_MODULES, type QuickAction } from './quickActions';
import { foldText } from './text';

/** One row of the command palette: a catalogue entry or a quick action. */
export interface PaletteItem {
  kind: 'module' | 'action';
  id: string;
  label: string;
  route: string;
  icon: ModuleIconName;
  description: string;
  keywords: readonly string[];
  /** The module's group; null for a quick action. */
  group: ModuleGroup | null;
  /** A row that cannot be chosen is still listed, tagged "în curând". */
  ready: boolean;
  module: ModuleEntry | null;
}

export interface PaletteSection {
  title: string;
  items: PaletteItem[];
}

export function moduleItem(module: ModuleEntry): PaletteItem {
  return { kind: 'module', ...module, group: module.group, module };
}

/** A quick action leads to its module's screen, so it is ready exactly when that module is. */
function actionItem(action: QuickAction, module: ModuleEntry): PaletteItem {
  return { kind: 'action', ...action, group: null, ready: module.ready, module: null };
}

/** The palette's candidates: the visible modules and the quick actions of those modules. */
export function paletteCandidates(modules: readonly ModuleEntry[]): { modules: PaletteItem[]; actions: PaletteItem[] } {
  const byId = new Map(modules.map((module) => [module.id, module]));
  const actions: PaletteItem[] = [];
  for (const action of quickActions) {
    const module = byId.get(action.module);
    if (module) actions.push(actionItem(action, module));
  }
  return { modules: modules.map(moduleItem), actions };
}

// Lower is better: label prefix, label, keyword, description.
function wordScore(item: PaletteItem, folded: string): number | null {
  const label = foldText(item.label);
  if (label.startsWith(folded)) return 0;
  if (label.includes(folded)) return 1;
  if (item.keywords.some((keyword) => foldText(keyword).includes(folded))) return 2;
  if (foldText(item.description).includes(folded)) return 3;
  return null;
}

/** How well an item matches a query; null when it does not. Several words must each match somewhere. */
export function scoreItem(item: PaletteItem, query: string): number | null {
  const folded = foldText(query.trim());
  const whole = wordScore(item, folded);
  if (whole !== null) return whole;
  const words = folded.split(/\s+/).filter((word) => word !== '');
  if (words.length < 2) return null;
  let worst = 0;
  for (const word of words) {
    const score = wordScore(item, word);
    if (score === null) return null;
    worst = Math.max(worst, score);
  }
  return worst;
}

/** Every matching module and action, best score first, then catalogue order with the actions after the modules. */
export function searchPalette(candidates: { modules: PaletteItem[]; actions: PaletteItem[] }, query: string): PaletteItem[] {
  const ordered = [...candidates.modules, ...candidates.actions];
  return ordered
    .map((item, order) => ({ item, order, score: scoreItem(item, query) }))
    .filter((row): row is { item: PaletteItem; order: number; score: number } => row.score !== null)
    .sort((a, b) => a.score - b.score || a.order - b.order)
    .map((row) => row.item);
}

/** The palette without a query: recent modules, suggestions not already recent, quick actions. */
export function paletteStartSections(
  candidates: { modules: PaletteItem[]; actions: PaletteItem[] },
  recent: readonly ModuleEntry[],
): PaletteSection[] {
  const visible = new Map(candidates.modules.map((item) => [item.id, item]));
  const recentItems = recent.flatMap((module) => visible.get(module.id) ?? []);
  const recentIds = new Set(recentItems.map((item) => item.id));
  const suggestions = SUGGESTED_MODULES.flatMap((id) => (recentIds.has(id) ? [] : (visible.get(id) ?? [])));
  return [
    { title: 'Recente', items: recentItems },
    { title: 'Sugestii', items: suggestions },
    { title: 'Acțiuni rapide', items: candidates.actions },
  ].filter((section) => section.items.length > 0);
}

/** "Vezi toate funcțiile": every visible module under its group's label. */
export function paletteGroupSections(candidates: { modules: PaletteItem[] }): PaletteSection[] {
  return MODULE_GROUPS.map((group) => ({
    title: GROUP_LABELS[group],
    items: candidates.modules.filter((item) => item.group === group),
  })).filter((section) => section.items.length > 0);
}
