import { ApiClient } from './ApiClient';
import { ApiError } from './ApiError';
import { AuthState } from './AuthState';
import { SIGNED_IN_EVENT, TENANT_CHANGED_EVENT } from './authEvents';
import type { GateContext } from './gates';
import type { FeatureKey } from './PermissionKey';
import { EMPTY_SNAPSHOT, parsePermissionSnapshot, type PermissionSnapshot } from './permissionSnapshot';
import { gateContextFrom, routeCheckInputFrom, type PermissionSources } from './permissionContext';
import type { RouteCheckInput } from './routeCheck';
import { SessionStore } from './SessionStore';

export const PERMISSIONS_FAILED_MESSAGE = 'Nu am putut încărca permisiunile.';

export interface PermissionState {
  snapshot: PermissionSnapshot;
  /** The association key ("" for none) the published snapshot belongs to; null while none does. */
  key: string | null;
  loading: boolean;
  error: string | null;
}

type Listener = () => void;

const INITIAL: PermissionState = { snapshot: EMPTY_SNAPSHOT, key: null, loading: false, error: null };

/** Permission snapshots per association, cached for the run; the service stays the authority. */
class PermissionStoreImpl {
  private state: PermissionState = INITIAL;
  private readonly cache = new Map<string, PermissionSnapshot>();
  private readonly listeners = new Set<Listener>();
  private running: { key: string; promise: Promise<PermissionSnapshot> } | null = null;
  private inFlight = 0;
  // Bumped by reset: answers to requests sent before it are ignored.
  private epoch = 0;

  subscribe = (listener: Listener): (() => void) => {
    this.listeners.add(listener);
    return () => this.listeners.delete(listener);
  };

  getState = (): PermissionState => this.state;

  get snapshot(): PermissionSnapshot {
    return this.state.snapshot;
  }

  get loading(): boolean {
    return this.state.loading;
  }

  get error(): string | null {
    return this.state.error;
  }

  private set(change: Partial<PermissionState>): void {
    this.state = { ...this.state, ...change };
    for (const listener of [...this.listeners]) listener();
  }

  private currentKey(): string {
    return AuthState.tenantId ?? '';
  }

  private sources(): PermissionSources {
    return {
      snapshot: this.state.snapshot,
      tenantRole: AuthState.tenant?.role,
      userIsPlatformAdmin: SessionStore.user?.is_platform_admin === true,
    };
  }

  gateContext(): GateContext {
    return gateContextFrom(this.sources());
  }

  routeCheckInput(): RouteCheckInput {
    return routeCheckInputFrom(this.sources());
  }

  get role(): string | null {
    return this.gateContext().role;
  }

  get isPlatformAdmin(): boolean {
    return this.gateContext().isPlatformAdmin;
  }

  can = (key: string): boolean => this.gateContext().can(key);

  feat = (key: FeatureKey): boolean => this.gateContext().feat(key);

  get canSeeAdminMenu(): boolean {
    return this.gateContext().canSeeAdminMenu;
  }

  ensure(): Promise<PermissionSnapshot> {
    if (this.state.key === this.currentKey()) return Promise.resolve(this.state.snapshot);
    return this.load(false);
  }

  refresh(): Promise<PermissionSnapshot> {
    return this.load(true);
  }

  reset(): void {
    this.cache.clear();
    this.running = null;
    this.inFlight = 0;
    this.epoch += 1;
    this.set(INITIAL);
  }

  private load(force: boolean): Promise<PermissionSnapshot> {
    const key = this.currentKey();
    if (SessionStore.token === null) {
      this.set({ snapshot: EMPTY_SNAPSHOT, key });
      return Promise.resolve(EMPTY_SNAPSHOT);
    }
    const cached = this.cache.get(key);
    if (cached && !force) {
      this.set({ snapshot: cached, key });
      return Promise.resolve(cached);
    }
    // Until the answer arrives the key stays unset, so that `ensure` callers wait for the request.
    if (cached) this.set({ snapshot: cached, key });
    else if (this.state.key !== key) this.set({ snapshot: EMPTY_SNAPSHOT, key: null });

    if (this.running && this.running.key === key && !force) return this.running.promise;
    const promise = this.request(key);
    this.running = { key, promise };
    return promise;
  }

  private async request(key: string): Promise<PermissionSnapshot> {
    const epoch = this.epoch;
    this.inFlight += 1;
    this.set({ loading: true, error: null });
    try {
      const snapshot = parsePermissionSnapshot(await ApiClient.get<unknown>('/me/permissions'));
      if (epoch !== this.epoch) return snapshot;
      this.cache.set(key, snapshot);
      // An answer for an association the user has left meanwhile only fills the cache.
      if (this.currentKey() === key) this.set({ snapshot, key });
      return snapshot;
    } catch (error) {
      if (epoch === this.epoch) {
        this.set({ error: error instanceof ApiError ? error.message : PERMISSIONS_FAILED_MESSAGE });
      }
      return this.state.snapshot;
    } finally {
      if (epoch === this.epoch) {
        this.inFlight -= 1;
        if (this.running?.key === key && this.inFlight === 0) this.running = null;
        this.set({ loading: this.inFlight > 0 });
      }
    }
  }
}

export type { PermissionStoreImpl };
export const PermissionStore = new PermissionStoreImpl();

/** A tenant switch forces a fresh snapshot; a desktop sign-in starts from nothing. */
export function listenPermissionEvents(): () => void {
  const onTenantChanged = () => void PermissionStore.refresh();
  const onSignedIn = () => {
    PermissionStore.reset();
    void PermissionStore.refresh();
  };
  window.addEventListener(TENANT_CHANGED_EVENT, onTenantChanged);
  window.addEventListener(SIGNED_IN_EVENT, onSignedIn);
  return () => {
    window.removeEventListener(TENANT_CHANGED_EVENT, onTenantChanged);
    window.removeEventListener(SIGNED_IN_EVENT, onSignedIn);
  };
}
