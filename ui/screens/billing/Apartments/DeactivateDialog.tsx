import { useState } from 'react';
import { DialogActions } from '../../../kit/DialogActions';
import { Dialog } from '../../../kit/Dialog';
import { Field } from '../../../kit/Field';
import { Input } from '../../../kit/Input';
import { formatLei } from '../../../core/format';
import { errorMessage } from '../../../core/errorMessage';
import { pluralRo } from '../../../core/plural';
import { ZERO_TOLERANCE, type UnitRow } from '../../../domain/apartments/unitRows';

export type DeactivateDialogProps = {
  row: UnitRow;
  onClose: () => void;
  onConfirm: () => Promise<void>;
};

/** Deactivation is final from the UI, so the number must be typed to confirm it. */
export function DeactivateDialog({ row, onClose, onConfirm }: DeactivateDialogProps) {
  const [typed, setTyped] = useState('');
  const [busy, setBusy] = useState(false);
  const [error, setError] = useState<string | null>(null);
  const matches = typed.trim() === row.number.trim();
  const residents = row.currentResidents;

  const confirm = async () => {
    if (!matches || busy) return;
    setBusy(true);
    setError(null);
    try {
      await onConfirm();
    } catch (cause) {
      setError(errorMessage(cause, 'Apartamentul nu a putut fi șters.'));
      setBusy(false);
    }
  };

  return (
    <Dialog
      open
      tone="danger"
      title={`Ștergi apartamentul ${row.number}?`}
      onClose={busy ? () => undefined : onClose}
      onSubmit={() => void confirm()}
      footer={
        <DialogActions onCancel={onClose} busy={busy} tone="danger" confirmLabel="Șterge apartamentul" confirmDisabled={!matches} />
      }
    >
      <p>
        Serviciul doar dezactivează apartamentul: iese din listă, din statistici și din repartizare. Suprafața și cota lui ies din
        totaluri, deci ceilalți vor plăti altfel. Facturile, chitanțele și contoarele rămân, dar nu mai sunt accesibile din aplicație.
        Apartamentul nu poate fi reactivat din aplicație.
      </p>
      {row.balance >= ZERO_TOLERANCE && <p>Are o restanță de {formatLei(row.balance)} care rămâne neîncasată.</p>}
      {row.balance <= -ZERO_TOLERANCE && <p>Are un credit de {formatLei(-row.balance)} care rămâne nerestituit.</p>}
      {residents > 0 && (
        <p>
          {residents} {pluralRo(residents, 'locatar activ rămâne', 'locatari activi rămân', 'de locatari activi rămân')}.
        </p>
      )}
      <Field label={`Scrie „${row.number}” ca să confirmi`} error={error}>
        <Input value={typed} autoFocus onChange={(e) => setTyped(e.target.value)} />
      </Field>
    </Dialog>
  );
}
