import { compareApartmentNumbers } from '../../core/text';

export type GroupKind = 'section' | 'group';

/** A distribution area beyond building and staircase: a section (a building body) or any set of apartments. */
export interface ApartmentGroup {
  id: number;
  name: string;
  kind: GroupKind;
  sort_order: number;
  apartments: { id: number; number: string }[];
}

export const KIND_WORDS: Readonly<Record<GroupKind, string>> = { section: 'Tronson', group: 'Grup' };

export function toApartmentGroup(raw: Record<string, unknown>): ApartmentGroup {
  const members = Array.isArray(raw.apartments) ? (raw.apartments as { id: unknown; number: unknown }[]) : [];
  return {
    id: Number(raw.id),
    name: typeof raw.name === 'string' && raw.name.trim() !== '' ? raw.name : 'Fără denumire',
    kind: raw.kind === 'section' ? 'section' : 'group',
    sort_order: Number(raw.sort_order) || 0,
    apartments: members
      .map((member) => ({ id: Number(member.id), number: member.number == null ? '—' : String(member.number) }))
      .sort((a, b) => compareApartmentNumbers(a.number, b.number)),
  };
}
