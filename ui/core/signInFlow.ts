import { ApiError } from './ApiError';
import { AuthState } from './AuthState';
import { loadUser } from './loadUser';
import { PermissionStore } from './PermissionStore';
import { SessionStore, type SessionUser } from './SessionStore';

/** After any sign-in: publish the user and load the user's associations. */
export async function finishSignIn(user: SessionUser): Promise<void> {
  // Snapshots cached for whoever was signed in before (a session that expired) are not this user's.
  PermissionStore.reset();
  AuthState.setUser(user);
  await AuthState.loadTenants();
}

/** Signs in with a token that came from outside (browser sign-in, landing route, registration). */
export async function signInWithToken(token: string): Promise<SessionUser> {
  const user = await loadUser(token);
  await finishSignIn(user);
  return user;
}

export type RestoreOutcome = { kind: 'ready' } | { kind: 'unreachable'; error: unknown };

/**
 * Start-up: a stored token becomes a user and associations again. A rejected token ends the session quietly;
 * any other failure keeps it so that a retry can succeed once the service answers.
 */
export async function restoreSession(): Promise<RestoreOutcome> {
  const token = SessionStore.token;
  if (!token) return { kind: 'ready' };
  try {
    await signInWithToken(token);
    return { kind: 'ready' };
  } catch (error) {
    if (error instanceof ApiError && error.status === 401) {
      SessionStore.clear();
      AuthState.clear();
      return { kind: 'ready' };
    }
    return { kind: 'unreachable', error };
  }
}
