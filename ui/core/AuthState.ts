import { ApiClient } from './ApiClient';
import { logout } from './logout';
import { sessionExpiredListeners } from './sessionListeners';
import { SessionStore, type SessionUser } from './SessionStore';
import { sameId, type Apartment, type ApartmentReader, type Tenant } from './tenancyTypes';

export interface AuthSnapshot {
  user: SessionUser | null;
  tenants: readonly Tenant[];
  tenantId: string | null;
  /** The apartments read so far: at start only the list's first page (and the stored choice), see `apartmentsTotal`. */
  apartments: readonly Apartment[];
  /** How many apartments the user's list holds; more than `apartments` until the whole list is read. */
  apartmentsTotal: number;
  apartmentId: string | null;
  ready: boolean;
  /** Counts the user's own choices of association or apartment; the shell's automatic first choice leaves it. */
  selection: number;
}

type Listener = () => void;

/** Enough for any member's own apartments; an administrator's whole register is read only for the switcher's search. */
export const FIRST_APARTMENTS = 50;

const NO_APARTMENTS: ApartmentReader = {
  first: () => Promise.resolve({ apartments: [], total: 0 }),
  one: () => Promise.reject(new Error('no apartment reader')),
  all: () => Promise.resolve([]),
};

function idOrNull(id: number | string | null | undefined): string | null {
  return id === null || id === undefined || id === '' ? null : String(id);
}

/** The signed-in state screens watch; every change publishes a new snapshot object. */
class AuthStateImpl {
  private state: AuthSnapshot;
  private readonly listeners = new Set<Listener>();
  private readApartments: ApartmentReader = NO_APARTMENTS;
  private wholeList: { tenantId: string | null; reading: Promise<readonly Apartment[]> } | null = null;

  constructor() {
    this.state = AuthStateImpl.fromStorage();
    sessionExpiredListeners.add(() => this.clear());
  }

  private static fromStorage(): AuthSnapshot {
    return {
      user: SessionStore.user,
      tenants: [],
      tenantId: SessionStore.tenantId,
      apartments: [],
      apartmentsTotal: 0,
      apartmentId: SessionStore.apartmentId,
      ready: false,
      selection: 0,
    };
  }

  get snapshot(): AuthSnapshot {
    return this.state;
  }

  get user(): SessionUser | null {
    return this.state.user;
  }

  get tenants(): readonly Tenant[] {
    return this.state.tenants;
  }

  get tenantId(): string | null {
    return this.state.tenantId;
  }

  get apartmentId(): string | null {
    return this.state.apartmentId;
  }

  get tenant(): Tenant | null {
    return this.state.tenants.find((tenant) => sameId(tenant.id, this.state.tenantId)) ?? null;
  }

  get apartment(): Apartment | null {
    return this.state.apartments.find((apartment) => sameId(apartment.id, this.state.apartmentId)) ?? null;
  }

  get isAuthenticated(): boolean {
    return SessionStore.token !== null && this.state.user !== null;
  }

  subscribe = (listener: Listener): (() => void) => {
    this.listeners.add(listener);
    return () => this.listeners.delete(listener);
  };

  getSnapshot = (): AuthSnapshot => this.state;

  private publish(change: Partial<AuthSnapshot>): void {
    this.state = { ...this.state, ...change };
    for (const listener of [...this.listeners]) listener();
  }

  setUser(user: SessionUser | null): void {
    SessionStore.user = user;
    this.publish({ user });
  }

  setReady(ready: boolean): void {
    this.publish({ ready });
  }

  async loadTenants(): Promise<Tenant[]> {
    const answer = await ApiClient.get<unknown>('/tenants/mine');
    const tenants = Array.isArray(answer) ? (answer as Tenant[]) : [];
    const kept = tenants.find((tenant) => sameId(tenant.id, SessionStore.tenantId));
    const tenantId = idOrNull((kept ?? tenants[0])?.id);
    SessionStore.tenantId = tenantId;
    this.publish({ tenants, tenantId });
    return tenants;
  }

  selectTenant(id: number | string): void {
    const tenantId = idOrNull(id);
    const changed = tenantId !== this.state.tenantId;
    this.wholeList = null;
    SessionStore.tenantId = tenantId;
    SessionStore.apartmentId = null;
    this.publish({ tenantId, apartments: [], apartmentsTotal: 0, apartmentId: null, selection: this.state.selection + (changed ? 1 : 0) });
  }

  /** The session sits below the business domains, so the entry hands it the apartments domain's reader. */
  readApartmentsWith(reader: ApartmentReader): void {
    this.readApartments = reader;
  }

  /** The list's first page, its total and the stored choice: what the switcher's button needs, without the whole list. */
  async loadApartments(): Promise<Apartment[]> {
    const tenantAtStart = this.state.tenantId;
    let apartments: Apartment[];
    let total: number;
    try {
      const page = await this.readApartments.first(FIRST_APARTMENTS);
      apartments = [...page.apartments];
      total = Math.max(page.total, apartments.length);
      const stored = SessionStore.apartmentId;
      // A stored choice further down the list is read alone, so it stays chosen and labelled.
      if (stored !== null && total > apartments.length && !apartments.some((apartment) => sameId(apartment.id, stored))) {
        const kept = await this.readApartments.one(stored).catch(() => null);
        if (kept && sameId(kept.id, stored)) apartments.push(kept);
      }
    } catch {
      apartments = [];
      total = 0;
    }
    // The user switched association while the list was on its way: it belongs to the old one.
    if (tenantAtStart !== this.state.tenantId) return [...this.state.apartments];
    const kept = apartments.find((apartment) => sameId(apartment.id, SessionStore.apartmentId));
    const apartmentId = idOrNull((kept ?? apartments[0])?.id);
    SessionStore.apartmentId = apartmentId;
    this.publish({ apartments, apartmentsTotal: total, apartmentId });
    return apartments;
  }

  /** The whole list, for the switcher's search: read once per association, and only when asked for. */
  loadAllApartments(): Promise<readonly Apartment[]> {
    const tenantId = this.state.tenantId;
    if (this.state.apartments.length >= this.state.apartmentsTotal) return Promise.resolve(this.state.apartments);
    if (this.wholeList?.tenantId === tenantId) return this.wholeList.reading;
    const reading: Promise<readonly Apartment[]> = this.readApartments.all().then(
      (all) => {
        if (tenantId !== this.state.tenantId) return this.state.apartments;
        const apartments = [...all];
        this.publish({ apartments, apartmentsTotal: apartments.length });
        return apartments;
      },
      // A failed read leaves the first page; the next opening of the switcher asks again.
      () => this.state.apartments,
    );
    void reading.finally(() => {
      if (this.wholeList?.reading === reading) this.wholeList = null;
    });
    this.wholeList = { tenantId, reading };
    return reading;
  }

  selectApartment(id: number | string): void {
    const apartmentId = idOrNull(id);
    const changed = apartmentId !== this.state.apartmentId;
    SessionStore.apartmentId = apartmentId;
    this.publish({ apartmentId, selection: this.state.selection + (changed ? 1 : 0) });
  }

  signOut(): void {
    logout();
    this.clear();
  }

  /** Empties what belonged to the session; `ready` stays, the application is still running. */
  clear(): void {
    this.wholeList = null;
    this.publish({ user: null, tenants: [], tenantId: null, apartments: [], apartmentsTotal: 0, apartmentId: null });
  }

  /** Back to what storage holds, as at page load; for tests. */
  resetFromStorage(): void {
    this.state = AuthStateImpl.fromStorage();
    this.wholeList = null;
    for (const listener of [...this.listeners]) listener();
  }
}

/**
 * The key the open page is built under: a new association or apartment the user chose builds it afresh, while the
 * shell's own first choice (arriving after the page opened) only re-renders the screens that read it.
 */
export function pageKeyOf(snapshot: AuthSnapshot): string {
  return `${snapshot.tenantId ?? '-'}-${snapshot.selection}`;
}

export type { AuthStateImpl };
export const AuthState = new AuthStateImpl();
