import { foldText } from '../../core/text';

export type Quality = 'owner' | 'tenant' | 'family_member';
export const QUALITY_LABELS: Record<Quality, string> = { owner: 'Proprietar', tenant: 'Chiriaș', family_member: 'Membru familie' };

/** How a single name cell is written: "Popescu Ion" or "Ion Popescu". */
export type NameOrder = 'last-first' | 'first-last';

export type PersonStatus = 'add' | 'update' | 'unchanged' | 'invalid' | 'duplicate' | 'noapartment' | 'excluded';
export const PERSON_STATUS_LABELS: Record<PersonStatus, string> = {
  add: 'Se adaugă',
  update: 'Se actualizează',
  unchanged: 'Neschimbat',
  invalid: 'Invalid',
  duplicate: 'Duplicat în fișier',
  noapartment: 'Fără apartament',
  excluded: 'Exclus',
};

const NAME_NEEDED = 'Scrie numele și prenumele (cel puțin două cuvinte).';
const words = (text: string) => text.split(/\s+/).filter(Boolean);

/** One cell as the names of the persons in it: line breaks, ";", "/" and "și"/"si"/"&" part them. */
export function splitNames(cell: string): string[] {
  const parts = cell
    .split(/\r?\n|;|\/|\s+(?:și|si|&)\s+/i)
    .map((part) => part.trim())
    .filter(Boolean);
  const only = parts.length === 1 ? (parts[0] ?? '') : '';
  if (only.includes(',')) {
    const pieces = only.split(',').map((piece) => piece.trim()).filter(Boolean);
    // "Popescu, Ion" is one person; "Popescu Ion, Popescu Ana" are two.
    if (pieces.every((piece) => words(piece).length >= 2)) return pieces;
  }
  return parts;
}

const COURTESY = /^(?:dl|dna|d-na|d-nul|domnul|doamna|dra|d-ra)\.?\s+/i;

/** A name without text in parentheses or a courtesy title in front. */
export const cleanName = (text: string) => words(text.replace(/\([^)]*\)/g, ' ')).join(' ').replace(COURTESY, '').trim();

export type PersonName = { last: string; first: string; problem: null } | { last: ''; first: ''; problem: string };

/**
 * Last and first name by the list's order. A separate first-name column with a single word in the name column
 * reads as last name + first name.
 */
export function personName(text: string, order: NameOrder, firstNameCell = ''): PersonName {
  const parts = words(cleanName(text));
  const firstName = firstNameCell.trim();
  const [head = '', ...rest] = parts;
  if (parts.length === 1 && firstName) return { last: head, first: firstName, problem: null };
  if (parts.length < 2) return { last: '', first: '', problem: NAME_NEEDED };
  return order === 'last-first'
    ? { last: head, first: rest.join(' '), problem: null }
    : { last: parts[parts.length - 1] ?? '', first: parts.slice(0, -1).join(' '), problem: null };
}

const FAMILY = ['membru', 'familie', 'sot', 'sotie', 'copil', 'fiu', 'fiica', 'mama', 'tata'];

/** The quality a role cell names, or null when it names none (the default quality then applies). */
export function roleQuality(text: string): Quality | null {
  const parts = foldText(text).split(/[^a-z]+/).filter(Boolean);
  if (parts.some((w) => w.startsWith('prop') || w === 'owner' || w === 'titular')) return 'owner';
  if (parts.some((w) => w.startsWith('chir') || w.startsWith('inchir') || w === 'tenant')) return 'tenant';
  if (parts.some((w) => FAMILY.includes(w) || w.startsWith('rud') || w.startsWith('bunic'))) return 'family_member';
  return null;
}

const pad = (value: number) => String(value).padStart(2, '0');

/** A move-in date as YYYY-MM-DD; impossible dates (31.02) are refused. */
export function parseSince(text: string): { date: string | null; problem: string | null } {
  const trimmed = text.trim();
  if (!trimmed) return { date: null, problem: null };
  const iso = /^(\d{4})-(\d{2})-(\d{2})/.exec(trimmed);
  const local = /^(\d{1,2})[./-](\d{1,2})[./-](\d{4}|\d{2})$/.exec(trimmed);
  let parts: [number, number, number] | null = null;
  if (iso) parts = [Number(iso[1]), Number(iso[2]), Number(iso[3])];
  else if (local) {
    const year = local[3] ?? '';
    parts = [Number(year) + (year.length === 2 ? 2000 : 0), Number(local[2]), Number(local[1])];
  }
  if (parts) {
    const [year, month, day] = parts;
    const date = new Date(Date.UTC(year, month - 1, day));
    if (date.getUTCFullYear() === year && date.getUTCMonth() === month - 1 && date.getUTCDate() === day)
      return { date: `${year}-${pad(month)}-${pad(day)}`, problem: null };
  }
  return { date: null, problem: 'Data mutării nu se înțelege (zz.ll.aaaa).' };
}

/** A phone number kept only when it looks like one; a personal numeric code in that column is dropped. */
export function parsePhone(text: string): string | null {
  const compact = text.replace(/[\s.()-]/g, '');
  if (compact.length > 20 || !/^\+?\d{6,15}$/.test(compact) || /^[1-9]\d{12}$/.test(compact)) return null;
  return compact;
}

const nameWords = (name: string) => new Set(foldText(name).split(/[^a-z0-9]+/).filter(Boolean));

/** The same person when every word of the shorter name (at least two) is in the other. */
export function samePerson(a: string, b: string): boolean {
  const [small, large] = [nameWords(a), nameWords(b)].sort((x, y) => x.size - y.size) as [Set<string>, Set<string>];
  return small.size >= 2 && [...small].every((word) => large.has(word));
}

export interface ExistingResident {
  id: number;
  name: string;
  /** As the service keeps it; it may hold a quality the import never sets ("other"). */
  quality: string;
  isOwner: boolean;
  /** Moved out on or before today. */
  moved: boolean;
}

export interface PersonCandidate {
  /** Which person of which row: "{source row}:{place in the cell}". */
  key: string;
  /** The row the person was read from. */
  source: number;
  /** The name as written. */
  text: string;
  apartmentId: number | null;
  name: PersonName;
  /** The quality the role cell named, if any. */
  role: Quality | null;
  defaultQuality: Quality;
  since: { date: string | null; problem: string | null };
  phone: string | null;
  excluded: boolean;
}

export interface PersonResult {
  candidate: PersonCandidate;
  status: PersonStatus;
  message: string;
  quality: Quality;
  /** The resident to update. */
  residentId: number | null;
  isPrimaryContact: boolean;
}

/** Each person's status, in order; the first one added to an apartment without residents becomes its contact. */
export function personResults(candidates: PersonCandidate[], residents: ReadonlyMap<number, ExistingResident[]>): PersonResult[] {
  const seen = new Map<number, string[]>();
  const contactGiven = new Set<number>();
  return candidates.map((candidate): PersonResult => {
    const quality = candidate.role ?? candidate.defaultQuality;
    const base = { candidate, quality, residentId: null, isPrimaryContact: false };
    if (candidate.excluded) return { ...base, status: 'excluded', message: 'Persoana nu se trimite.' };
    const apartment = candidate.apartmentId;
    if (apartment === null) return { ...base, status: 'noapartment', message: 'Rândul nu are un apartament potrivit.' };
    const problem = candidate.name.problem ?? candidate.since.problem;
    if (problem) return { ...base, status: 'invalid', message: problem };
    const full = `${candidate.name.last} ${candidate.name.first}`;
    const earlier = seen.get(apartment) ?? [];
    if (earlier.some((other) => samePerson(other, full)))
      return { ...base, status: 'duplicate', message: 'Aceeași persoană apare de mai multe ori în acest apartament.' };
    seen.set(apartment, [...earlier, full]);
    const present = (residents.get(apartment) ?? []).filter((resident) => !resident.moved);
    const existing = present.find((resident) => samePerson(resident.name, full));
    if (existing) {
      if (candidate.role && (candidate.role !== existing.quality || (candidate.role === 'owner') !== existing.isOwner))
        return { ...base, status: 'update', residentId: existing.id, message: `Există deja; calitatea devine ${QUALITY_LABELS[candidate.role].toLocaleLowerCase('ro')}.` };
      return { ...base, status: 'unchanged', residentId: existing.id, message: 'Persoana figurează deja la acest apartament.' };
    }
    const isPrimaryContact = present.length === 0 && !contactGiven.has(apartment);
    if (isPrimaryContact) contactGiven.add(apartment);
    const returning = (residents.get(apartment) ?? []).some((resident) => resident.moved && samePerson(resident.name, full));
    return {
      ...base,
      status: 'add',
      isPrimaryContact,
      message: returning ? 'Figura ca plecat(ă); se adaugă din nou ca locatar nou.' : 'Locatar nou.',
    };
  });
}

/** The body that adds a person as a resident. */
export function residentBody(result: PersonResult): Record<string, unknown> {
  const { candidate, quality } = result;
  return {
    first_name: candidate.name.first,
    last_name: candidate.name.last,
    quality,
    is_owner: quality === 'owner',
    is_primary_contact: result.isPrimaryContact,
    ...(candidate.since.date ? { move_in_date: candidate.since.date } : {}),
    ...(candidate.phone ? { phone: candidate.phone } : {}),
  };
}

/** What the user changed on one person of the review. */
export interface PersonOverride {
  role?: Quality;
  excluded?: boolean;
}

export interface PersonOptions {
  order: NameOrder;
  defaultQuality: Quality;
}

/** The person cells of a row with the apartment its declaration reached (null when none). */
export interface RowPeople {
  apartmentId: number | null;
  people: { source: number; name: string; firstName: string; role: string; since: string; phone: string }[];
}

/** Every person named by the rows, in file order, with the user's role and exclusion applied. */
export function personCandidates(rows: RowPeople[], options: PersonOptions, overrides: ReadonlyMap<string, PersonOverride>): PersonCandidate[] {
  return rows.flatMap((row) =>
    row.people.flatMap((cells) => {
      const names = splitNames(cells.name);
      return names.map((text, index): PersonCandidate => {
        const key = `${cells.source}:${index}`;
        const override = overrides.get(key) ?? {};
        return {
          key,
          source: cells.source,
          text,
          apartmentId: row.apartmentId,
          name: personName(text, options.order, names.length === 1 ? cells.firstName : ''),
          role: override.role ?? roleQuality(cells.role),
          defaultQuality: options.defaultQuality,
          since: parseSince(cells.since),
          phone: parsePhone(cells.phone),
          excluded: override.excluded === true,
        };
      });
    }),
  );
}

/** Not sent, and counted among the problems. */
export const PERSON_PROBLEMS: ReadonlySet<PersonStatus> = new Set(['invalid', 'duplicate', 'noapartment']);

/** The body that changes an existing resident's quality. */
export function qualityBody(result: PersonResult): Record<string, unknown> {
  return { quality: result.quality, is_owner: result.quality === 'owner' };
}

/** The residents of an apartment as the matching needs them; rejected requests are no residents. */
export function existingResidents(
  list: { id: number; name: string; quality: string; isOwner: boolean; moveOut: string; status: string }[],
  today: string,
): ExistingResident[] {
  return list
    .filter((resident) => resident.status !== 'rejected')
    .map((resident) => ({ id: resident.id, name: resident.name, quality: resident.quality, isOwner: resident.isOwner, moved: resident.moveOut !== '' && resident.moveOut <= today }));
}
