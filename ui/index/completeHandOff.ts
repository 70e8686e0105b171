import { ApiError } from '../core/ApiError';
import { SIGNED_IN_EVENT, dispatchAuthEvent } from '../core/authEvents';
import { SessionStore } from '../core/SessionStore';
import { signInWithToken } from '../core/signInFlow';
import { toast } from '../kit/toast';

export type Navigate = (path: string, options: { replace: boolean }) => unknown;

/** A token handed back by the browser sign-in becomes the session, and the user lands on the dashboard. */
export async function completeHandOff(token: string, navigate: Navigate): Promise<void> {
  try {
    await signInWithToken(token);
    if (window.location.hash !== '') history.replaceState(history.state, '', window.location.pathname + window.location.search);
    dispatchAuthEvent(SIGNED_IN_EVENT);
    await navigate('/dashboard', { replace: true });
  } catch (error) {
    const rejected = error instanceof ApiError && error.status === 401;
    if (rejected) SessionStore.clear();
    const message = rejected
      ? 'Conectarea cu Google a fost respinsă de server. Încearcă din nou.'
      : `Conectarea cu Google nu s-a terminat: ${error instanceof Error && error.message ? error.message : 'eroare necunoscută'}`;
    toast.show({ title: 'Autentificare cu Google', description: message, tone: 'error' });
  }
}
