import { useEffect, useMemo, useState, useSyncExternalStore } from 'react';
import { useNavigate } from 'react-router-dom';
import { Button } from '../../kit/Button';
import { ConfirmDialog } from '../../kit/ConfirmDialog';
import { IconButton } from '../../kit/IconButton';
import { toast } from '../../kit/toast';
import { handOffPdf } from '../../core/handOffPdf';
import { useAuthState } from '../../core/useAuthState';
import { loadBillPdf } from '../../domain/bills/billCalls';
import { currentPaperlessRow, dismissPromo, paperlessCardMode, promoDismissed, slipFileName } from '../../domain/paperless/paperless';
import { loadPaperless, paperlessStore, setPaperless } from '../../domain/paperless/paperlessStore';
import './_paperlessCard.css';

export interface LatestBill {
  id: number;
  periodLabel: string;
}

export type PaperlessCardProps = {
  /** The newest bill of the apartment, whose slip the card downloads; null before the first list. */
  latestBill: LatestBill | null;
};

/** The paper-slip choice on a resident's home: the slip when it is online only, else the offer to stop the paper. */
export function PaperlessCard({ latestBill }: PaperlessCardProps) {
  const { tenantId, apartmentId } = useAuthState();
  const state = useSyncExternalStore(paperlessStore.subscribe, paperlessStore.getSnapshot);
  const navigate = useNavigate();
  const [dismissals, setDismissals] = useState(0);
  // Read again on every association switch and after a dismissal; the memory is per association.
  const dismissed = useMemo(() => dismissals >= 0 && promoDismissed(tenantId), [tenantId, dismissals]);
  const [confirming, setConfirming] = useState(false);
  const [downloading, setDownloading] = useState(false);

  useEffect(() => {
    void loadPaperless();
  }, [tenantId]);

  const rows = state.tenantId === tenantId ? (state.rows ?? []) : [];
  const current = currentPaperlessRow(rows, apartmentId);
  const mode = paperlessCardMode(rows, current, dismissed);
  const busy = current !== null && state.busy.has(current.apartmentId);

  const download = async () => {
    if (!latestBill) return;
    setDownloading(true);
    try {
      await handOffPdf(await loadBillPdf(latestBill.id), slipFileName(latestBill.id, latestBill.periodLabel));
    } catch (error) {
      toast.error(error, 'Nu am putut descărca fluturașul');
    } finally {
      setDownloading(false);
    }
  };

  const activate = () => {
    if (current) setConfirming(true);
    else void navigate('/profile?tab=slips');
  };

  const confirm = async () => {
    if (!current) return;
    if (await setPaperless([current.apartmentId], true)) {
      toast.ok('Fluturașul rămâne doar online', `Apartamentul ${current.number}`);
      setConfirming(false);
    }
  };

  const dismiss = () => {
    dismissPromo(tenantId);
    setDismissals((n) => n + 1);
  };

  if (mode === 'none') return null;
  if (mode === 'online') {
    return (
      <section className="paperless-card paperless-card--online" aria-label="Fluturașul tău e doar online">
        <div className="paperless-card__text">
          <h2 className="paperless-card__title">Fluturașul tău e doar online</h2>
          <p className="paperless-card__body">{latestBill ? `Cel mai recent: ${latestBill.periodLabel}.` : 'Îl găsești aici imediat ce e emis.'}</p>
        </div>
        {latestBill && (
          <div className="paperless-card__actions">
            <Button icon="download" loading={downloading} onClick={() => void download()}>
              Descarcă fluturașul
            </Button>
          </div>
        )}
      </section>
    );
  }
  return (
    <section className="paperless-card" aria-label="Fluturașul lunar, direct în cont">
      <div className="paperless-card__text">
        <h2 className="paperless-card__title">Fluturașul lunar, direct în cont</h2>
        <p className="paperless-card__body">
          Renunți la hârtie: fluturașul apare în cont imediat ce e emis și îl poți plăti cu cardul direct din aplicație.
        </p>
      </div>
      <div className="paperless-card__actions">
        <Button variant="primary" icon="document" loading={busy} onClick={activate}>
          Activează fluturașul online
        </Button>
        <IconButton icon="x" label="Nu acum" variant="ghost" onClick={dismiss} />
      </div>
      {current && (
        <ConfirmDialog
          open={confirming}
          title="Fluturașul doar online?"
          message={`Apartamentul ${current.number} nu va mai fi inclus în fluturașii tipăriți. Fluturașul lunii îl găsești în Facturi și pe Acasă, iar opțiunea se schimbă oricând din Setările mele → Fluturași.`}
          confirmLabel="Activează"
          busy={busy}
          onConfirm={() => void confirm()}
          onClose={() => setConfirming(false)}
        />
      )}
    </section>
  );
}
