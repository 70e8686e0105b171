import { periodLabel } from './dates';
import { GROUP_LABELS, moduleForRoute } from './moduleCatalogue';

/** "Ana Maria Pop" → "AP", "Ana" → "A", nothing → "?". */
export function userInitials(name: string | null | undefined): string {
  const words = (name ?? '').trim().split(/\s+/).filter((word) => word !== '');
  const first = words[0];
  const last = words[words.length - 1];
  if (!first || !last) return '?';
  const letters = words.length === 1 ? first.charAt(0) : first.charAt(0) + last.charAt(0);
  return letters.toLocaleUpperCase('ro');
}

/** A demo or test association: "demo"/"test" as a whole segment of its slug ("bloc-m5-demo", "test_2"). */
export function isDemoSlug(slug: string | null | undefined): boolean {
  return /(^|[-_])(demo|test)($|[-_])/.test((slug ?? '').toLowerCase());
}

/** The header's page title parts: the group (outside "Principal"), the page, and the month in the address. */
export function headerTitle(path: string, search: string): { group: string | null; title: string | null; period: string | null } {
  const module = moduleForRoute(path);
  const group = module && module.group !== 'principal' ? GROUP_LABELS[module.group] : null;
  const title = path === '/profile' ? 'Setările mele' : (module?.label ?? null);
  const params = new URLSearchParams(search);
  const year = Number(params.get('year'));
  const month = Number(params.get('month'));
  const validPeriod = params.has('year') && params.has('month') && Number.isInteger(year) && year > 0 && Number.isInteger(month) && month >= 1 && month <= 12;
  return { group, title, period: validPeriod ? periodLabel(year, month) : null };
}

/** Whether the user is on a Mac: its shortcuts are shown with ⌘ and the window buttons need room. */
export function isMacPlatform(platform: string = typeof navigator === 'undefined' ? '' : navigator.platform): boolean {
  return /^Mac/.test(platform);
}
