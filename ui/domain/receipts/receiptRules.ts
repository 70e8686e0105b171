import { foldText } from '../../core/text';
import { apartmentLabel as unitLabel } from '../apartments/apartmentLabel';

/** Amounts are whole bani: sums and splits stay exact, so rounding after each step is implied. */
export type Bani = number;

/** Lei as text or number to whole bani, half up; null when it is not a number. */
export function baniOf(value: number | null): Bani | null {
  if (value === null || !Number.isFinite(value)) return null;
  // The epsilon keeps 1.005 (stored as 1.00499…) rounding up, as written.
  return Math.sign(value) * Math.round(Math.abs(value) * 100 + 1e-7);
}

export const MAIN_ORDER = ['intretinere', 'restante', 'penalitati'] as const;
export const BREAKDOWN_KEYS = ['intretinere', 'restante', 'penalitati', 'fond_rulment', 'fond_reparatii'] as const;
export const FIXED_LABELS: Readonly<Record<string, string>> = {
  intretinere: 'Întreținere',
  restante: 'Restanțe',
  penalitati: 'Penalități',
  fond_rulment: 'Fond de rulment',
  fond_reparatii: 'Fond de reparații',
  alte: 'Alte',
};
/** Fund types that already have a fixed row (or are not collected on receipts). */
export const FIXED_FUND_TYPES: ReadonlySet<string> = new Set(['rulment', 'reparatii', 'penalizari']);

export interface FundType {
  key: string;
  name: string;
}

export function isFundCategory(key: string): boolean {
  return key.startsWith('fond_');
}

export function categoryLabel(key: string, funds: readonly FundType[] = []): string {
  const fixed = FIXED_LABELS[key];
  if (fixed !== undefined) return fixed;
  if (isFundCategory(key)) {
    const fundKey = key.slice(5);
    const fund = funds.find((entry) => entry.key === fundKey);
    return fund ? fund.name : `Fond ${fundKey.replace(/_/g, ' ')}`;
  }
  return key.replace(/_/g, ' ');
}

/** Category → amount in bani, in insertion order. */
export type Amounts = ReadonlyMap<string, Bani>;

/** Present means above 0.004 lei, which in whole bani is at least one ban. */
const present = (bani: Bani | undefined): bani is Bani => bani !== undefined && bani > 0;

/**
 * Splits a typed total over the debts: the named categories first in their order, then any other debt, each
 * taking at most what it owes; what is left over goes on maintenance as an advance.
 */
export function allocateTotal(total: Bani | null, debts: Amounts): Map<string, Bani> {
  const result = new Map<string, Bani>();
  if (total === null || total <= 0) return result;
  let remaining = total;
  const keys = [...BREAKDOWN_KEYS, ...[...debts.keys()].filter((key) => !(BREAKDOWN_KEYS as readonly string[]).includes(key))];
  for (const key of keys) {
    const debt = debts.get(key) ?? 0;
    if (remaining <= 0 || debt <= 0) continue;
    const take = Math.min(remaining, debt);
    result.set(key, take);
    remaining -= take;
  }
  if (remaining > 0) result.set('intretinere', (result.get('intretinere') ?? 0) + remaining);
  return result;
}

export function sumAmounts(amounts: Amounts): Bani {
  let total = 0;
  for (const value of amounts.values()) total += value;
  return total;
}

/** The debts a breakdown names, those owed at all. */
export function debtsOfBreakdown(breakdown: Readonly<Record<string, Bani>>): Map<string, Bani> {
  const debts = new Map<string, Bani>();
  for (const key of BREAKDOWN_KEYS) {
    const owed = breakdown[key] ?? 0;
    if (present(owed)) debts.set(key, owed);
  }
  return debts;
}

export interface ReceiptItem {
  category: string;
  amount: Bani;
}

function rank(order: readonly string[], key: string): number {
  const index = order.indexOf(key);
  return index < 0 ? order.length : index;
}

/** What is sent: main categories (other keys after the named ones, "alte" last), then the funds. */
export function itemsOf(amounts: Amounts): ReceiptItem[] {
  const entries = [...amounts.entries()].filter(([, amount]) => present(amount)).map(([category, amount]) => ({ category, amount }));
  const main = entries.filter((item) => !isFundCategory(item.category));
  const funds = entries.filter((item) => isFundCategory(item.category));
  const mainRank = (key: string) => (key === 'alte' ? MAIN_ORDER.length + 1 : rank(MAIN_ORDER, key));
  // Array.prototype.sort is stable: ties keep the insertion order.
  main.sort((a, b) => mainRank(a.category) - mainRank(b.category));
  funds.sort((a, b) => rank(['fond_rulment', 'fond_reparatii'], a.category) - rank(['fond_rulment', 'fond_reparatii'], b.category));
  return [...main, ...funds];
}

export interface PlannedReceipt {
  /** "main" or the fund category. */
  key: string;
  label: string;
  amount: Bani;
  items: ReceiptItem[];
  /** Proposed by the service; empty when it proposed fewer. */
  proposed: string;
}

/**
 * The receipts one collection issues. The rolling fund always goes on a receipt of its own; the other funds
 * only when the service separates funds (it proposes more than two numbers then).
 */
export function planReceipts(items: readonly ReceiptItem[], proposed: readonly string[], funds: readonly FundType[] = []): PlannedReceipt[] {
  const separateFunds = proposed.length > 2;
  const separate = (item: ReceiptItem) => isFundCategory(item.category) && (separateFunds || item.category === 'fond_rulment');
  const mainItems = items.filter((item) => !separate(item));
  const planned: Omit<PlannedReceipt, 'proposed'>[] = [];
  if (mainItems.length > 0)
    planned.push({
      key: 'main',
      label: mainItems.map((item) => categoryLabel(item.category, funds).toLowerCase()).join(' + '),
      amount: mainItems.reduce((sum, item) => sum + item.amount, 0),
      items: mainItems,
    });
  for (const item of items.filter(separate))
    planned.push({ key: item.category, label: categoryLabel(item.category, funds), amount: item.amount, items: [item] });
  return planned.map((receipt, index) => ({ ...receipt, proposed: proposed[index] ?? '' }));
}

/** The keys of planned receipts that share a non-empty number with another. */
export function duplicateNumbers(numbers: ReadonlyMap<string, string>): Set<string> {
  const seen = new Map<string, string>();
  const duplicates = new Set<string>();
  for (const [key, raw] of numbers) {
    const number = raw.trim();
    if (number === '') continue;
    const other = seen.get(number);
    if (other !== undefined) {
      duplicates.add(other);
      duplicates.add(key);
    } else seen.set(number, key);
  }
  return duplicates;
}

export interface ApartmentChoice {
  id: number;
  number: string;
  staircase: string;
  building: string;
  owner: string;
  balance: Bani;
  searchText: string;
}

export function apartmentLabel(choice: Pick<ApartmentChoice, 'number' | 'staircase'>): string {
  return unitLabel(choice.number, choice.staircase);
}

export function searchTextOf(number: string, owner: string, staircase: string, building: string): string {
  return foldText([number, owner, staircase, building].join(' '));
}

/** Matches in list order, but an exact apartment number first, then numbers that begin with the query. */
export function searchApartments(choices: readonly ApartmentChoice[], query: string): ApartmentChoice[] {
  const folded = foldText(query.trim());
  if (folded === '') return [...choices];
  const score = (choice: ApartmentChoice) => {
    const number = foldText(choice.number);
    return number === folded ? 0 : number.startsWith(folded) ? 1 : 2;
  };
  return choices
    .filter((choice) => choice.searchText.includes(folded))
    .map((choice, index) => ({ choice, index, score: score(choice) }))
    .sort((a, b) => a.score - b.score || a.index - b.index)
    .map((entry) => entry.choice);
}

/** Above this total issuing asks first, unless the breakdown names another threshold. */
export const DEFAULT_CONFIRM_ABOVE: Bani = 500_000;

export function needsConfirmation(total: Bani, confirmAbove: Bani | null): boolean {
  const threshold = confirmAbove ?? DEFAULT_CONFIRM_ABOVE;
  return threshold > 0 && total > threshold;
}

/** First and last day of a month, as the list asks them. */
export function monthRange(year: number, month: number): { from: string; to: string } {
  const last = new Date(year, month, 0).getDate();
  const mm = String(month).padStart(2, '0');
  return { from: `${year}-${mm}-01`, to: `${year}-${mm}-${String(last).padStart(2, '0')}` };
}

export function localToday(now: Date = new Date()): string {
  return `${now.getFullYear()}-${String(now.getMonth() + 1).padStart(2, '0')}-${String(now.getDate()).padStart(2, '0')}`;
}
