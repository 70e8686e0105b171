import { useState } from 'react';
import { Button } from '../../kit/Button';
import type { PaperlessRow } from './paperless';
import { PaperlessConfirm } from './PaperlessConfirm';
import { downloadSlip } from './slipActions';
import { usePaperless } from './usePaperless';
import './paperless.css';

export type PaperlessBillNoteProps = {
  /** The bill's apartment number; the note shows only for one of the user's own apartments. */
  number: string;
  /** Numbers repeat across staircases: the apartment's id, when the bill has it, picks the right one. */
  apartmentId?: number | null;
  bill: { id: number; periodLabel: string };
};

function rowOf(rows: readonly PaperlessRow[], number: string, apartmentId: number | null): PaperlessRow | null {
  if (apartmentId !== null) return rows.find((row) => row.apartmentId === apartmentId) ?? null;
  return rows.find((row) => row.number === number) ?? null;
}

/** On a bill: the slip is online only (and here it is), or it could be. */
export function PaperlessBillNote({ number, apartmentId = null, bill }: PaperlessBillNoteProps) {
  const { rows, busy } = usePaperless();
  const [confirming, setConfirming] = useState(false);
  const [downloading, setDownloading] = useState(false);
  const row = rowOf(rows, number, apartmentId);
  if (!row) return null;

  const download = async () => {
    setDownloading(true);
    await downloadSlip(bill.id, bill.periodLabel);
    setDownloading(false);
  };

  return (
    <div className="paperless-note">
      <p className="paperless-note__text">
        {row.paperless ? `Apartamentul ${row.number} primește fluturașul doar online.` : 'Poți primi fluturașul doar online, în cont, fără hârtie.'}
      </p>
      {row.paperless ? (
        <Button size="sm" icon="download" loading={downloading} onClick={() => void download()}>
          Descarcă fluturașul
        </Button>
      ) : (
        <Button size="sm" icon="document" loading={busy.has(row.apartmentId)} onClick={() => setConfirming(true)}>
          Activează fluturașul online
        </Button>
      )}
      <PaperlessConfirm row={row} open={confirming} busy={busy.has(row.apartmentId)} onClose={() => setConfirming(false)} />
    </div>
  );
}
