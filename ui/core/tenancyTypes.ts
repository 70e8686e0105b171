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

/** The start of the apartment list and how many apartments the list holds in all. */
export interface ApartmentPage {
  apartments: readonly Apartment[];
  total: number;
}

/** Reads the user's apartments; the apartments domain provides it (see `AuthState.readApartmentsWith`). */
export interface ApartmentReader {
  /** The first `size` apartments in the list's order, with the list's total. */
  first(size: number): Promise<ApartmentPage>;
  /** One apartment by id. */
  one(id: string): Promise<Apartment>;
  /** Every apartment, page after page. */
  all(): Promise<readonly Apartment[]>;
}

/** Ids travel as text: storage and the tenant header hold text, the service sends numbers. */
export function sameId(a: number | string | null | undefined, b: number | string | null | undefined): boolean {
  return a !== null && a !== undefined && b !== null && b !== undefined && String(a) === String(b);
}
