import { pluralRo } from '../../core/plural';
import type { Tone } from '../../kit/tone';

export type Quality = 'owner' | 'tenant' | 'family_member' | 'other';

export const QUALITY_LABELS: Record<Quality, string> = {
  owner: 'Proprietar',
  tenant: 'Chiriaș',
  family_member: 'Membru de familie',
  other: 'Altă calitate',
};

/** A person of the unit as the residents tab shows it. */
export interface Resident {
  id: number;
  firstName: string;
  lastName: string;
  name: string;
  quality: Quality | '';
  qualityLabel: string;
  isOwner: boolean;
  isPrimary: boolean;
  moveIn: string;
  moveOut: string;
  status: string;
  cnp: string;
  idSeries: string;
  idNumber: string;
  phone: string;
  phoneSecondary: string;
  contactEmail: string;
  hasAccount: boolean;
}

const text = (value: unknown) => (typeof value === 'string' ? value.trim() : typeof value === 'number' ? String(value) : '');
const isQuality = (value: string): value is Quality => value in QUALITY_LABELS;

/** One item of the service's list; null when it has no id. */
export function toResident(item: Record<string, unknown>): Resident | null {
  if (item.id === undefined || item.id === null || item.id === '') return null;
  const firstName = text(item.first_name);
  const lastName = text(item.last_name);
  const isOwner = item.is_owner === true;
  const raw = text(item.quality);
  const quality: Quality | '' = isQuality(raw) ? raw : isOwner ? 'owner' : '';
  return {
    id: Number(item.id),
    firstName,
    lastName,
    name: text(item.name) || [firstName, lastName].filter(Boolean).join(' ') || 'Fără nume',
    quality,
    qualityLabel: quality ? QUALITY_LABELS[quality] : isOwner ? 'Proprietar' : 'Locatar',
    isOwner,
    isPrimary: item.is_primary_contact === true,
    moveIn: text(item.move_in_date).slice(0, 10),
    moveOut: text(item.move_out_date).slice(0, 10),
    status: text(item.status) || 'approved',
    cnp: text(item.cnp),
    idSeries: text(item.id_series),
    idNumber: text(item.id_number),
    phone: text(item.phone),
    phoneSecondary: text(item.phone_secondary),
    contactEmail: text(item.contact_email),
    hasAccount: text(item.user_id) !== '',
  };
}

export type ResidentState = 'active' | 'pending' | 'rejected' | 'moved';

export const STATE_LABELS: Record<ResidentState, { label: string; tone: Tone }> = {
  active: { label: 'Locuiește', tone: 'ok' },
  pending: { label: 'În așteptare', tone: 'warn' },
  rejected: { label: 'Respins', tone: 'danger' },
  moved: { label: 'A plecat', tone: 'neutral' },
};

export function residentState(resident: Resident, today: string): ResidentState {
  if (resident.moveOut !== '' && resident.moveOut <= today) return 'moved';
  if (resident.status === 'pending') return 'pending';
  if (resident.status === 'rejected') return 'rejected';
  return 'active';
}

/** Not-moved residents first, then the moved ones, each in the service's order. */
export function orderResidents(residents: Resident[], today: string): Resident[] {
  const moved = (r: Resident) => residentState(r, today) === 'moved';
  return [...residents.filter((r) => !moved(r)), ...residents.filter(moved)];
}

export function residentsHeader(residents: Resident[], today: string): string {
  const moved = residents.filter((r) => residentState(r, today) === 'moved').length;
  const active = residents.length - moved;
  const head = `${active} ${pluralRo(active, 'locatar', 'locatari', 'de locatari')} activi`;
  return moved > 0 ? `${head} · ${moved} plecați` : head;
}

/** Every character but the last four as "•". */
export function maskCnp(cnp: string): string {
  return cnp.length <= 4 ? cnp : '•'.repeat(cnp.length - 4) + cnp.slice(-4);
}

/** The day after an ISO date. */
export function dayAfter(iso: string): string {
  const date = new Date(`${iso}T00:00:00Z`);
  date.setUTCDate(date.getUTCDate() + 1);
  return date.toISOString().slice(0, 10);
}

/** The move-out dialog's first date: today, or the day after moving in when that is today or later. */
export function defaultMoveOut(resident: Resident, today: string): string {
  return resident.moveIn !== '' && resident.moveIn >= today ? dayAfter(resident.moveIn) : today;
}

/** The other residents still marked primary that a new primary contact replaces. */
export function primariesToClear(residents: Resident[], keepId: number | null, today: string): Resident[] {
  return residents.filter((r) => r.id !== keepId && r.isPrimary && residentState(r, today) !== 'moved');
}

export function shareLabel(share: unknown): string {
  const value = typeof share === 'number' ? share : Number(share);
  if (!Number.isFinite(value) || value === 0) return '—';
  return `${String(value).replace('.', ',')}%`;
}
