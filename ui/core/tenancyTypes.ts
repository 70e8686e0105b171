/** An association the user belongs to, as `GET /tenants/mine` lists it. */
export interface Tenant {
  id: number | string;
  name: string;
  slug?: string | null;
  role?: string | null;
  [field: string]: unknown;
}

/** What the apartment switcher reads of a unit of the apartments domain. */
export interface Apartment {
  id: number | string;
  number: string | number;
  building?: { name?: string | null } | null;
  staircase?: { name?: string | null } | null;
}

/** Reads the user's apartments; the apartments domain provides it (see `AuthState.readApartmentsWith`). */
export type ApartmentReader = () => Promise<readonly Apartment[]>;

/** Ids travel as text: storage and the tenant header hold text, the service sends numbers. */
export function sameId(a: number | string | null | undefined, b: number | string | null | undefined): boolean {
  return a !== null && a !== undefined && b !== null && b !== undefined && String(a) === String(b);
}
