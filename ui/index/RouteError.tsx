import { isRouteErrorResponse, useRouteError } from 'react-router-dom';
import { errorMessage } from '../core/errorMessage';

/** Shown instead of a screen that failed to render or to load, with a way out that keeps the session. */
export function RouteError() {
  const error = useRouteError();
  const message = isRouteErrorResponse(error) ? `Eroare ${error.status}` : errorMessage(error);
  return (
    <main role="alert" style={{ display: 'grid', placeItems: 'center', minHeight: '100vh', padding: 24 }}>
      <div style={{ maxWidth: 420, textAlign: 'center' }}>
        <h1 style={{ fontSize: 20, margin: '0 0 8px' }}>Pagina nu a putut fi afișată</h1>
        <p style={{ margin: '0 0 16px' }}>{message}</p>
        <button type="button" onClick={() => window.location.reload()}>
          Reîncarcă pagina
        </button>
      </div>
    </main>
  );
}
