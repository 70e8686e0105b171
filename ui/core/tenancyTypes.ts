/** An association the user belongs to, as `GET /tenants/mine` lists it. */
export interface Tenant {
  id: number | string;
  name: string;
  slug?: string | null;
  role?: string | null;
  [field: string]: unknown;
}

/** An apartment of the selected association, as `GET /apartments` lists it. */
export interface Apartment {
  id: number | string;
  number: string | number;
  building?: { name?: string | null } | null;
  staircase?: { name?: string | null } | null;
  [field: string]: unknown;
}

/** Ids travel as text: storage and the tenant header hold text, the service sends numbers. */
export function sameId(a: number | string | null | undefined, b: number | string | null | undefined): boolean {
  return a !== null && a !== undefined && b !== null && b !== undefined && String(a) === String(b);
}
