import type { ReactNode } from 'react';
import { Button } from '../../../../kit/Button';
import { DialogActions } from '../../../../kit/DialogActions';
import { Dialog } from '../../../../kit/Dialog';
import { InlineError } from '../../../../kit/InlineError';

export type MeterActionDialogProps = {
  title: string;
  description: string;
  confirmLabel: string;
  /** Shown once the service asks to confirm a large jump: submits again with the confirmation. */
  jumpLabel: string;
  form: { saving: boolean; jumpAsked: boolean; formError: string | null; submit: (confirmJump: boolean) => Promise<void> };
  onClose: () => void;
  tone?: 'danger';
  width?: number;
  children: ReactNode;
};

/** The frame every meter action shares: the form's own error on top, and the jump confirmation beside the save. */
export function MeterActionDialog({ title, description, confirmLabel, jumpLabel, form, onClose, tone, width, children }: MeterActionDialogProps) {
  return (
    <Dialog
      open
      onClose={onClose}
      title={title}
      description={description}
      {...(width ? { width } : {})}
      onSubmit={() => void form.submit(false)}
      footer={
        <DialogActions onCancel={onClose} busy={form.saving} confirmLabel={confirmLabel} {...(tone ? { tone } : {})}>
          {form.jumpAsked && (
            <Button variant="secondary" loading={form.saving} onClick={() => void form.submit(true)}>
              {jumpLabel}
            </Button>
          )}
        </DialogActions>
      }
    >
      <div className="meters-tab__form">
        {form.formError && <InlineError>{form.formError}</InlineError>}
        {children}
      </div>
    </Dialog>
  );
}
