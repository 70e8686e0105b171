import { ConfirmDialog } from './ConfirmDialog';

export type DiscardChangesDialogProps = {
  open: boolean;
  /** Leave the form and lose what was typed. */
  onDiscard: () => void;
  /** Stay in the form. */
  onStay: () => void;
};

/** The one question every editor asks before unsaved changes are lost. */
export function DiscardChangesDialog({ open, onDiscard, onStay }: DiscardChangesDialogProps) {
  return (
    <ConfirmDialog
      open={open}
      tone="warn"
      title="Renunți la modificări?"
      message="Ai schimbări nesalvate. Dacă închizi acum, ele se pierd."
      confirmLabel="Renunță la modificări"
      cancelLabel="Continuă editarea"
      onConfirm={onDiscard}
      onClose={onStay}
    />
  );
}
