import { useState } from 'react';
import { DialogActions } from '../../../kit/DialogActions';
import { Dialog } from '../../../kit/Dialog';
import { Field } from '../../../kit/Field';
import { Input } from '../../../kit/Input';
import { isDeleteConfirmation } from '../../../domain/bills/billPreview';
import { billWord } from '../../../domain/bills/generationChecks';

export interface DeleteBillsDialogProps {
  count: number;
  monthLower: string;
  busy: boolean;
  onConfirm: () => void;
  onClose: () => void;
}

export function DeleteBillsDialog({ count, monthLower, busy, onConfirm, onClose }: DeleteBillsDialogProps) {
  const [typed, setTyped] = useState('');
  const confirmed = isDeleteConfirmation(typed);
  return (
    <Dialog
      open
      tone="danger"
      onClose={busy ? undefined : onClose}
      title="Șterge listele de plată"
      description={`Se șterg ${count} ${billWord(count)} pentru ${monthLower}. Plățile încasate se păstrează și se reaplică la regenerare. Scrie șterge ca să confirmi.`}
      onSubmit={() => {
        if (confirmed && !busy) onConfirm();
      }}
      footer={
        <DialogActions onCancel={onClose} busy={busy} tone="danger" confirmLabel="Șterge listele" confirmDisabled={!confirmed} onConfirm={onConfirm} />
      }
    >
      <Field label="Confirmare">
        <Input value={typed} placeholder="șterge" autoFocus autoComplete="off" onChange={(event) => setTyped(event.target.value)} />
      </Field>
    </Dialog>
  );
}
