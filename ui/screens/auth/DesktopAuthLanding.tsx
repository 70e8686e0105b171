import { useEffect, useRef, useState } from 'react';
import { useLocation, useNavigate } from 'react-router-dom';
import { landingToken } from '../../core/authTokens';
import { errorMessage } from '../../core/errorMessage';
import { signInWithToken } from '../../core/signInFlow';
import { Button } from '../../kit/Button';
import { ErrorState } from '../../kit/ErrorState';
import { Spinner } from '../../kit/Spinner';
import './_auth.css';

export const MISSING_TOKEN_MESSAGE = 'Lipsește token-ul de conectare.';

/** Where the web sign-in returns when the UI runs in a browser. */
export function DesktopAuthLanding() {
  const navigate = useNavigate();
  const location = useLocation();
  const started = useRef(false);
  const [token] = useState(() => landingToken(location.hash, location.search));
  const [failure, setFailure] = useState<string | null>(token === null ? MISSING_TOKEN_MESSAGE : null);

  useEffect(() => {
    if (started.current) return;
    started.current = true;
    // The token must not stay in the address bar or the history.
    if (location.hash !== '' || location.search !== '') navigate(location.pathname, { replace: true });
    if (token === null) return;
    signInWithToken(token).then(
      () => navigate('/dashboard', { replace: true }),
      (error: unknown) => setFailure(errorMessage(error, 'Conectarea nu a reușit.')),
    );
  }, [location, navigate, token]);

  if (failure !== null) {
    return (
      <main className="auth-center">
        <ErrorState
          title="Conectarea nu a reușit"
          description={failure}
          action={
            <Button variant="primary" onClick={() => navigate('/login', { replace: true })}>
              Înapoi la conectare
            </Button>
          }
        />
      </main>
    );
  }
  return (
    <main className="auth-center">
      <div className="auth-center__box" role="status">
        <Spinner size={28} />
        <p>Te conectăm…</p>
      </div>
    </main>
  );
}
