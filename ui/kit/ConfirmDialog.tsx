import type { ReactNode } from 'react';
import { DialogActions } from './DialogActions';
import { Dialog } from './Dialog';
import type { Tone } from './tone';

export type ConfirmDialogProps = {
  open?: boolean;
  title: ReactNode;
  message?: ReactNode;
  tone?: Tone;
  /** The action is running: cancel is disabled, confirm shows progress, nothing closes the dialog. */
  busy?: boolean;
  cancelLabel?: string;
  confirmLabel?: string;
  onConfirm: () => void;
  onClose: () => void;
};

export function ConfirmDialog({
  open = true,
  title,
  message,
  tone = 'neutral',
  busy = false,
  cancelLabel = 'Renunță',
  confirmLabel = 'Confirmă',
  onConfirm,
  onClose,
}: ConfirmDialogProps) {
  const close = () => {
    if (!busy) onClose();
  };
  const confirm = () => {
    if (!busy) onConfirm();
  };
  return (
    <Dialog
      open={open}
      onClose={close}
      title={title}
      description={message}
      tone={tone}
      width={420}
      onSubmit={confirm}
      footer={<DialogActions onCancel={close} busy={busy} cancelLabel={cancelLabel} tone={tone === 'danger' ? 'danger' : 'primary'} confirmLabel={confirmLabel} />}
    />
  );
}
