import { useSyncExternalStore } from 'react';
import { PermissionStore, type PermissionState } from './PermissionStore';
import { useAuthState } from './useAuthState';

/** The permission state; also follows `AuthState`, from which the role and the key are derived. */
export function usePermissions(): PermissionState {
  useAuthState();
  return useSyncExternalStore(PermissionStore.subscribe, PermissionStore.getState);
}
