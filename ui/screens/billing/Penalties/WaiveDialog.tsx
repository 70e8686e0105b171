import { useState } from 'react';
import { DialogActions } from '../../../kit/DialogActions';
import { Dialog } from '../../../kit/Dialog';
import { Field } from '../../../kit/Field';
import { Input } from '../../../kit/Input';
import { toast } from '../../../kit/toast';
import { formatLei } from '../../../core/format';
import { waivePenalties } from '../../../domain/penalties/penaltyCalls';
import { penaltyCount, reasonError, sumAmounts, type Penalty } from '../../../domain/penalties/penaltyTypes';

export type WaiveDialogProps = {
  /** The penalties to waive; null keeps the dialog closed. */
  penalties: Penalty[] | null;
  onClose: () => void;
  onWaived: () => void;
};

function subject(penalties: Penalty[]): string {
  const [only] = penalties;
  return penalties.length === 1 && only ? `Ap. ${only.apartment} · ${only.period}` : `${penaltyCount(penalties.length)} selectate`;
}

export function WaiveDialog({ penalties, onClose, onWaived }: WaiveDialogProps) {
  const [reason, setReason] = useState('');
  const [touched, setTouched] = useState(false);
  const [busy, setBusy] = useState(false);
  const open = penalties !== null && penalties.length > 0;

  const error = reasonError(reason);
  const submit = async () => {
    setTouched(true);
    if (!penalties || error) return;
    setBusy(true);
    try {
      const result = await waivePenalties(
        penalties.map((penalty) => penalty.id),
        reason,
      );
      toast.ok(result.message ?? 'Penalizările au fost scutite.', result.skipped > 0 ? `${result.skipped} sărite (lună închisă sau deja scutite)` : undefined);
      onWaived();
    } catch (failure) {
      // What was typed stays, for another try.
      toast.error(failure, 'Serverul a refuzat modificarea');
    } finally {
      setBusy(false);
    }
  };

  return (
    <Dialog
      open={open}
      onClose={busy ? undefined : onClose}
      title="Scutești penalizările?"
      description="Scutirea scade datoria apartamentului. Motivul se salvează și apare în jurnalul de audit."
      onSubmit={() => void submit()}
      footer={
        <DialogActions onCancel={onClose} busy={busy} confirmLabel="Confirmă scutirea" confirmDisabled={error !== null} />
      }
    >
      {penalties && (
        <p className="penalties-waive__subject">
          <strong>{subject(penalties)}</strong> · {formatLei(sumAmounts(penalties))}
        </p>
      )}
      <Field label="Motiv" required error={touched ? error : null}>
        <Input
          value={reason}
          placeholder="Ex.: hotărârea AG nr. …"
          maxLength={1000}
          autoFocus
          onChange={(event) => setReason(event.target.value)}
          onBlur={() => setTouched(true)}
        />
      </Field>
    </Dialog>
  );
}
