import { useEffect, useRef } from 'react';
import { Button } from '../../kit/Button';
import { Dialog } from '../../kit/Dialog';
import { ProgressBar } from '../../kit/ProgressBar';
import { downloadProgress } from './downloadProgress';
import type { UpdateStore } from './UpdateState';
import { updateStore } from './updateStore';
import { useUpdateState } from './useUpdateState';
import './updater.css';

/** Blocks the window until an update the server marks as required is installed; it has no way out. */
export function RequiredUpdateDialog({ store = updateStore }: { store?: UpdateStore }) {
  const state = useUpdateState(store);
  const { phase } = state;
  const progress = downloadProgress(state.downloaded, state.total);
  const open = state.required && phase !== 'idle';
  const statusRef = useRef<HTMLDivElement>(null);

  // The install button disappears once pressed: keep the keyboard inside the dialog, on its button when
  // there is one again.
  useEffect(() => {
    const panel = statusRef.current?.closest<HTMLElement>('[role="alertdialog"]');
    const active = document.activeElement;
    if (!open || !panel || (active !== panel && panel.contains(active))) return;
    (panel.querySelector<HTMLElement>('button') ?? panel).focus({ preventScroll: true });
  }, [open, phase]);

  const retry = () => {
    store.dismissError();
    void store.installUpdate();
  };
  const footer =
    phase === 'available' ? (
      <Button variant="primary" onClick={() => void store.installUpdate()}>
        Instalează și repornește
      </Button>
    ) : phase === 'error' ? (
      <Button variant="primary" onClick={retry}>
        Încearcă din nou
      </Button>
    ) : undefined;

  return (
    <Dialog
      open={open}
      alert
      tone="warn"
      title="Actualizare obligatorie"
      description={`Această versiune de Treplinor nu mai este acceptată. Instalează versiunea ${state.version} ca să continui; aplicația repornește singură.`}
      footer={footer}
    >
      <div ref={statusRef} className="update-dialog__status">
        {phase === 'downloading' && (
          <>
            <ProgressBar value={progress.bar} indeterminate={progress.percent === null} label="Descărcarea actualizării" />
            <p>Se descarcă — {progress.label}</p>
          </>
        )}
        {phase === 'installing' && <p>Se instalează… aplicația repornește singură.</p>}
        {phase === 'error' && (
          <p className="update-dialog__error" role="alert">
            {state.error}
          </p>
        )}
      </div>
    </Dialog>
  );
}
