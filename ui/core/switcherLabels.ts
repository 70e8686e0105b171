import type { Apartment, Tenant } from './tenancyTypes';

function lower(text: string | null | undefined): string {
  return (text ?? '').toLocaleLowerCase('ro');
}

/** "Ap. 12 · Bloc M5 · Scara A"; the staircase is left out when it repeats the building's name. */
export function apartmentLabel(apartment: Apartment): string {
  const head = `Ap. ${apartment.number}`;
  const building = apartment.building?.name?.trim() || '';
  const staircase = apartment.staircase?.name?.trim() || '';
  if (!building && !staircase) return head;
  if (!building) return `${head} · ${staircase}`;
  const overlapping = lower(building).includes(lower(staircase)) || lower(staircase).includes(lower(building));
  if (!staircase || overlapping) return `${head} · ${building}`;
  return `${head} · ${building} · ${staircase}`;
}

export function filterTenants(tenants: readonly Tenant[], query: string): Tenant[] {
  const needle = lower(query.trim());
  if (needle === '') return [...tenants];
  return tenants.filter((tenant) => lower(tenant.name).includes(needle) || lower(tenant.slug).includes(needle));
}

export function filterApartments(apartments: readonly Apartment[], query: string): Apartment[] {
  const needle = lower(query.trim());
  if (needle === '') return [...apartments];
  return apartments.filter((apartment) =>
    lower([apartment.number, apartment.building?.name ?? '', apartment.staircase?.name ?? ''].join(' ')).includes(needle),
  );
}

/** The service may send any role spelling; the switcher shows the Romanian name. */
export const ROLE_LABELS: Readonly<Record<string, string>> = {
  admin: 'Administrator',
  president: 'Președinte',
  vice_president: 'Vicepreședinte',
  secretary: 'Secretar',
  treasurer: 'Trezorier',
  censor: 'Cenzor',
  committee_member: 'Membru comitet',
  accountant: 'Contabil',
  resident: 'Locatar',
};
