import { formatMoney } from '../../core/format';
import { foldText } from '../../core/text';
import { toLei, type MonthExpense } from '../distribution/distributionTypes';
import { KIND_WORDS, type ApartmentGroup, type GroupKind } from './apartmentGroup';

const SHOWN_NUMBERS = 14;

/** "Ap. 1, 2, 3…" with the first numbers, or "Niciun apartament". */
export function memberPreview(group: ApartmentGroup): string {
  if (group.apartments.length === 0) return 'Niciun apartament';
  const numbers = group.apartments.slice(0, SHOWN_NUMBERS).map((member) => member.number);
  return `Ap. ${numbers.join(', ')}${group.apartments.length > SHOWN_NUMBERS ? '…' : ''}`;
}

/** The month's distribution lines whose area is the group: "Apă rece (120,00)". */
export function usesInMonth(group: ApartmentGroup, expenses: readonly MonthExpense[]): string[] {
  const uses: string[] = [];
  for (const expense of expenses)
    for (const line of expense.lines)
      if (line.scope_type === group.kind && line.scope_id === group.id) uses.push(`${line.category_name} (${formatMoney(toLei(line.amount))})`);
  return uses;
}

export type KindFilter = 'all' | GroupKind;

export function filterGroups(groups: readonly ApartmentGroup[], search: string, kind: KindFilter): ApartmentGroup[] {
  const words = foldText(search).split(/\s+/).filter(Boolean);
  return groups.filter((group) => {
    if (kind !== 'all' && group.kind !== kind) return false;
    const text = foldText(`${group.name} ${group.apartments.map((member) => member.number).join(' ')}`);
    return words.every((word) => text.includes(word));
  });
}

/** The target's members after a move: its own plus the moved ones, each once. */
export function unionMembers(target: readonly number[], moved: readonly number[]): number[] {
  return [...new Set([...target, ...moved])];
}

/** A staircase's box takes all its apartments in, or (when all were in) takes them all out. */
export function toggleStaircase(selected: readonly number[], staircaseApartments: readonly number[]): number[] {
  const chosen = new Set(selected);
  const allIn = staircaseApartments.length > 0 && staircaseApartments.every((id) => chosen.has(id));
  for (const id of staircaseApartments) {
    if (allIn) chosen.delete(id);
    else chosen.add(id);
  }
  return [...chosen];
}

export function kindWord(kind: GroupKind): string {
  return KIND_WORDS[kind];
}

export interface GroupFormValues {
  name: string;
  kind: GroupKind;
  apartmentIds: number[];
}

export function validateGroup(values: GroupFormValues): Partial<Record<'name', string>> {
  return values.name.trim() === '' ? { name: 'Scrie o denumire.' } : {};
}
