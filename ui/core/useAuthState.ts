import { useSyncExternalStore } from 'react';
import { AuthState, type AuthSnapshot } from './AuthState';

/** The signed-in state; the component re-renders on every change. */
export function useAuthState(): AuthSnapshot {
  return useSyncExternalStore(AuthState.subscribe, AuthState.getSnapshot);
}
