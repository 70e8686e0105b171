/** A person of a unit as the service lists it. */
export interface UnitResident {
  name?: string | null;
  is_owner?: boolean;
  is_primary_contact?: boolean;
  quality?: string | null;
  status?: string | null;
  move_out_date?: string | null;
}

export interface NamedRef {
  id: number;
  name: string;
}

/** A unit as read from `GET /apartments`; numbers may arrive as text (and the unit number as a number). */
export interface Unit {
  id: number;
  number: string | number;
  type?: 'apartment' | 'commercial' | null;
  floor?: number | string | null;
  rooms?: number | string | null;
  surface_mp?: number | string | null;
  shares?: number | string | null;
  person_count?: number | string | null;
  balance?: number | string | null;
  is_active?: boolean;
  is_exempt?: boolean;
  exempt_reason?: string | null;
  hot_water_disconnected?: boolean;
  heating_disconnected?: boolean;
  paperless_slips?: boolean;
  owner_name?: string | null;
  residents?: UnitResident[];
  staircase?: (NamedRef & { building?: NamedRef | null }) | null;
  building?: (NamedRef & { address?: string | null }) | null;
  building_id?: number | null;
  staircase_id?: number | null;
}

export type UnitType = 'apartment' | 'commercial';
export type Situation = '' | 'debt' | 'credit' | 'no-owner';
