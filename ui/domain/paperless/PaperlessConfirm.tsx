import { ConfirmDialog } from '../../kit/ConfirmDialog';
import type { PaperlessRow } from './paperless';
import { makeSlipOnline } from './slipActions';

export type PaperlessConfirmProps = {
  row: PaperlessRow;
  open: boolean;
  busy: boolean;
  onClose: () => void;
};

/** The one question before an apartment's slip stops being printed, asked from the home card and from a bill. */
export function PaperlessConfirm({ row, open, busy, onClose }: PaperlessConfirmProps) {
  const confirm = async () => {
    if (await makeSlipOnline(row.apartmentId, row.number)) onClose();
  };
  return (
    <ConfirmDialog
      open={open}
      title="Fluturașul doar online?"
      message={`Apartamentul ${row.number} nu va mai fi inclus în fluturașii tipăriți. Fluturașul lunii îl găsești în Facturi și pe Acasă, iar opțiunea se schimbă oricând din Setările mele → Fluturași.`}
      confirmLabel="Activează"
      busy={busy}
      onConfirm={() => void confirm()}
      onClose={onClose}
    />
  );
}
