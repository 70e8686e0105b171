import { useState } from 'react';
import { Button } from '../../kit/Button';
import { ProgressBar } from '../../kit/ProgressBar';
import { downloadProgress } from './downloadProgress';
import type { UpdateState, UpdateStore } from './UpdateState';
import { updateStore } from './updateStore';
import { useUpdateState } from './useUpdateState';
import './updater.css';

function Offer({ state, store }: { state: UpdateState; store: UpdateStore }) {
  const [notesOpen, setNotesOpen] = useState(false);
  return (
    <>
      <div className="update-banner__row">
        <p className="update-banner__text">
          Versiune nouă disponibilă: <strong>{state.version}</strong>
          {state.notes !== '' && (
            <button type="button" className="update-banner__link" aria-expanded={notesOpen} onClick={() => setNotesOpen((open) => !open)}>
              {notesOpen ? 'Ascunde noutățile' : 'Ce e nou'}
            </button>
          )}
        </p>
        <div className="update-banner__actions">
          <Button size="sm" variant="primary" onClick={() => void store.installUpdate()}>
            Instalează și repornește
          </Button>
          <Button size="sm" variant="ghost" onClick={() => store.postpone()}>
            Mai târziu
          </Button>
        </div>
      </div>
      {notesOpen && <pre className="update-banner__notes">{state.notes}</pre>}
    </>
  );
}

function Download({ state }: { state: UpdateState }) {
  const progress = downloadProgress(state.downloaded, state.total);
  return (
    <>
      <p className="update-banner__text">
        Se descarcă versiunea {state.version} — {progress.label}
      </p>
      <ProgressBar thin value={progress.bar} indeterminate={progress.percent === null} label="Descărcarea actualizării" />
    </>
  );
}

function Failure({ state, store }: { state: UpdateState; store: UpdateStore }) {
  return (
    <div className="update-banner__row">
      <p className="update-banner__text">Actualizarea nu a reușit. {state.error}</p>
      <div className="update-banner__actions">
        <Button size="sm" onClick={() => store.dismissError()}>
          Închide
        </Button>
      </div>
    </div>
  );
}

/** The strip above every screen that offers an optional update and follows its installation. */
export function UpdateBanner({ store = updateStore }: { store?: UpdateStore }) {
  const state = useUpdateState(store);
  const shown = !state.required && state.phase !== 'idle';
  // The live region stays in place while empty, so that what appears in it is announced.
  return (
    <div role="status" aria-live="polite" aria-label="Actualizare aplicație" className="update-banner-region">
      {shown && (
        <div className={state.phase === 'error' ? 'update-banner update-banner--error' : 'update-banner'}>
          {state.phase === 'available' && <Offer key={state.version} state={state} store={store} />}
          {state.phase === 'downloading' && <Download state={state} />}
          {state.phase === 'installing' && (
            <p className="update-banner__text">Se instalează versiunea {state.version}… aplicația repornește singură.</p>
          )}
          {state.phase === 'error' && <Failure state={state} store={store} />}
        </div>
      )}
    </div>
  );
}
