const MANAGING_ROLES = new Set(['admin', 'president', 'administrator']);

/** Only managers add, edit, deactivate units or change their slips; everyone else reads. */
export function canManageUnits(isPlatformAdmin: boolean, tenantRole: string | null | undefined): boolean {
  return isPlatformAdmin || MANAGING_ROLES.has(String(tenantRole ?? '').toLowerCase());
}
