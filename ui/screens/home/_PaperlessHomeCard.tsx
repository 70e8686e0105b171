import { useMemo, useState } from 'react';
import { useNavigate } from 'react-router-dom';
import { Button } from '../../kit/Button';
import { IconButton } from '../../kit/IconButton';
import { currentPaperlessRow, dismissPromo, paperlessCardMode, promoDismissed } from '../../domain/paperless/paperless';
import { PaperlessConfirm } from '../../domain/paperless/PaperlessConfirm';
import { downloadSlip } from '../../domain/paperless/slipActions';
import { usePaperless } from '../../domain/paperless/usePaperless';
import './_paperlessHomeCard.css';

export interface LatestBill {
  id: number;
  periodLabel: string;
}

export type PaperlessHomeCardProps = {
  /** The newest bill of the apartment, whose slip the card downloads; null before the first list. */
  latestBill: LatestBill | null;
};

/** The paper-slip choice on a resident's home: the slip when it is online only, else the offer to stop the paper. */
export function PaperlessHomeCard({ latestBill }: PaperlessHomeCardProps) {
  const { rows, busy, tenantId, apartmentId } = usePaperless();
  const navigate = useNavigate();
  const [dismissals, setDismissals] = useState(0);
  // Read again on every association switch and after a dismissal: the memory is per association.
  const dismissed = useMemo(() => dismissals >= 0 && promoDismissed(tenantId), [tenantId, dismissals]);
  const [confirming, setConfirming] = useState(false);
  const [downloading, setDownloading] = useState(false);

  const current = currentPaperlessRow(rows, apartmentId);
  const mode = paperlessCardMode(rows, current, dismissed);
  const changing = current !== null && busy.has(current.apartmentId);

  const download = async () => {
    if (!latestBill) return;
    setDownloading(true);
    await downloadSlip(latestBill.id, latestBill.periodLabel);
    setDownloading(false);
  };

  const activate = () => {
    if (current) setConfirming(true);
    else void navigate('/profile?tab=slips');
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
        <Button variant="primary" icon="document" loading={changing} onClick={activate}>
          Activează fluturașul online
        </Button>
        <IconButton icon="x" label="Nu acum" variant="ghost" onClick={dismiss} />
      </div>
      {current && <PaperlessConfirm row={current} open={confirming} busy={changing} onClose={() => setConfirming(false)} />}
    </section>
  );
}
