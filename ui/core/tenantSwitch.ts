import { AuthState } from './AuthState';
import { APARTMENT_CHANGED_EVENT, TENANT_CHANGED_EVENT, dispatchAuthEvent } from './authEvents';

/** Re-enters the current page with the new association; listeners reload what belonged to the old one. */
export function switchTenant(id: number | string, reenterCurrentPath: () => void): void {
  AuthState.selectTenant(id);
  reenterCurrentPath();
  dispatchAuthEvent(TENANT_CHANGED_EVENT);
}

export function switchApartment(id: number | string): void {
  AuthState.selectApartment(id);
  dispatchAuthEvent(APARTMENT_CHANGED_EVENT);
}
