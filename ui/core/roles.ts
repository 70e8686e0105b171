/** The nine roles, in the order of the letters of an access grade. */
export const ROLES = [
  'admin',
  'president',
  'vice_president',
  'secretary',
  'treasurer',
  'censor',
  'committee_member',
  'accountant',
  'resident',
] as const;

export type Role = (typeof ROLES)[number];

export const MANAGER_ROLES: readonly Role[] = ['admin', 'president', 'accountant'];
export const COMMITTEE_ROLES: readonly Role[] = ['committee_member', 'censor', 'vice_president', 'secretary', 'treasurer'];

// The service has spoken Romanian and English names over time; both must land on the same role.
const ALIASES: Record<string, string> = { administrator: 'admin', cenzor: 'censor' };

/** A role name from the service in the UI's spelling; unknown or empty names stay as lower-case text or null. */
export function normalizeRole(value: unknown): string | null {
  if (typeof value !== 'string') return null;
  const lower = value.trim().toLowerCase();
  if (lower === '') return null;
  return ALIASES[lower] ?? lower;
}

export function roleIndex(role: string | null): number {
  return role === null ? -1 : (ROLES as readonly string[]).indexOf(role);
}

export function isManagerRole(role: string | null): boolean {
  return role !== null && (MANAGER_ROLES as readonly string[]).includes(role);
}

export function isCommitteeRole(role: string | null): boolean {
  return role !== null && (COMMITTEE_ROLES as readonly string[]).includes(role);
}
