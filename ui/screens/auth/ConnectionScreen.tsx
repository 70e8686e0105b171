import { ApiError } from '../../core/ApiError';
import { Button } from '../../kit/Button';
import { InlineError } from '../../kit/InlineError';
import './_auth.css';

export type ConnectionScreenProps = {
  error: unknown;
  retrying: boolean;
  onRetry: () => void;
  onSignOut: () => void;
};

/** Start-up could not reach the service: the session stays so that a retry can pick it up. */
export function ConnectionScreen({ error, retrying, onRetry, onSignOut }: ConnectionScreenProps) {
  const message = error instanceof ApiError && error.message !== '' ? error.message : 'Nu ne putem conecta la server.';
  return (
    <main className="auth-center">
      <div className="auth-center__box">
        <img src="/logo.svg" alt="Treplinor" height={40} />
        <h1 className="auth-card__title">Nu ne putem conecta la server</h1>
        <InlineError>{message}</InlineError>
        <p className="auth-card__subtitle">Sesiunea ta este păstrată; reîncearcă imediat ce conexiunea revine.</p>
        <div className="auth-row" style={{ justifyContent: 'center' }}>
          <Button variant="primary" icon="refresh" onClick={onRetry} disabled={retrying}>
            {retrying ? 'Se reîncearcă…' : 'Reîncearcă'}
          </Button>
          <Button onClick={onSignOut} disabled={retrying}>
            Deconectează-mă
          </Button>
        </div>
      </div>
    </main>
  );
}
