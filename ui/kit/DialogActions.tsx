import type { ReactNode } from 'react';
import { Button } from './Button';

type DialogActionsProps = {
  onCancel: () => void;
  /** While the action runs: nothing can be cancelled and the action's button spins. */
  busy?: boolean;
  cancelLabel?: string;
  confirmLabel: ReactNode;
  tone?: 'primary' | 'danger';
  confirmDisabled?: boolean;
  /** Without it the action's button submits the dialog's form, as Enter does. */
  onConfirm?: () => void;
  /** An action shown first, apart from the pair (deleting what the dialog edits). */
  leading?: ReactNode;
  /** Further actions, between "Renunță" and the action. */
  children?: ReactNode;
};

/** The one footer of a dialog that asks for an action, so every dialog cancels and confirms alike. */
export function DialogActions({
  onCancel,
  busy = false,
  cancelLabel = 'Renunță',
  confirmLabel,
  tone = 'primary',
  confirmDisabled,
  onConfirm,
  leading,
  children,
}: DialogActionsProps) {
  return (
    <>
      {leading}
      <Button onClick={onCancel} disabled={busy}>
        {cancelLabel}
      </Button>
      {children}
      <Button variant={tone} type={onConfirm ? 'button' : 'submit'} loading={busy} disabled={confirmDisabled} onClick={onConfirm}>
        {confirmLabel}
      </Button>
    </>
  );
}
