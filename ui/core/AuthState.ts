import { ApiClient } from './ApiClient';
import { logout } from './logout';
import { sessionExpiredListeners } from './sessionListeners';
import { SessionStore, type SessionUser } from './SessionStore';
import { sameId, type Apartment, type ApartmentReader, type Tenant } from './tenancyTypes';

export interface AuthSnapshot {
  user: SessionUser | null;
  tenants: readonly Tenant[];
  tenantId: string | null;
  apartments: readonly Apartment[];
  apartmentId: string | null;
  ready: boolean;
  /** Counts the user's own choices of association or apartment; the shell's automatic first choice leaves it. */
  selection: number;
}

type Listener = () => void;

function idOrNull(id: number | string | null | undefined): string | null {
  return id === null || id === undefined || id === '' ? null : String(id);
}

/** The signed-in state screens watch; every change publishes a new snapshot object. */
class AuthStateImpl {
  private state: AuthSnapshot;
  private readonly listeners = new Set<Listener>();
  private readApartments: ApartmentReader = () => Promise.resolve([]);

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
    SessionStore.tenantId = tenantId;
    SessionStore.apartmentId = null;
    this.publish({ tenantId, apartments: [], apartmentId: null, selection: this.state.selection + (changed ? 1 : 0) });
  }

  /** The session sits below the business domains, so the entry hands it the apartments domain's reader. */
  readApartmentsWith(reader: ApartmentReader): void {
    this.readApartments = reader;
  }

  async loadApartments(): Promise<Apartment[]> {
    const tenantAtStart = this.state.tenantId;
    let apartments: Apartment[];
    try {
      apartments = [...(await this.readApartments())];
    } catch {
      apartments = [];
    }
    // The user switched association while the list was on its way: it belongs to the old one.
    if (tenantAtStart !== this.state.tenantId) return [...this.state.apartments];
    const kept = apartments.find((apartment) => sameId(apartment.id, SessionStore.apartmentId));
    const apartmentId = idOrNull((kept ?? apartments[0])?.id);
    SessionStore.apartmentId = apartmentId;
    this.publish({ apartments, apartmentId });
    return apartments;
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
    this.publish({ user: null, tenants: [], tenantId: null, apartments: [], apartmentId: null });
  }

  /** Back to what storage holds, as at page load; for tests. */
  resetFromStorage(): void {
    this.state = AuthStateImpl.fromStorage();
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
