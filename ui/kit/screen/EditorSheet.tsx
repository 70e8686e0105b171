import type { ReactNode } from 'react';
import { Button } from '../Button';
import { Sheet } from '../Sheet';

export type EditorSheetProps = {
  open: boolean;
  onClose: () => void;
  title?: ReactNode;
  subtitle?: ReactNode;
  actions?: ReactNode;
  width?: number;
  /** While a record is edited: the standard footer "Renunță" / "Salvează" (Ctrl+S). */
  editing?: {
    saving: boolean;
    onCancel: () => void;
    onSave: () => void;
    /** The save button's own words ("Salvează factura"); "Salvează" by default. */
    saveLabel?: string;
    /** The save cannot run yet; `saveTitle` says why. */
    saveDisabled?: boolean;
    saveTitle?: string;
  } | null;
  /** The footer while nothing is edited (moving between records, counts). */
  viewFooter?: ReactNode;
  children?: ReactNode;
};

/** The side sheet of every screen's details and editors, with the one editor footer. */
export function EditorSheet({ editing, viewFooter, ...sheet }: EditorSheetProps) {
  const footer = editing ? (
    <>
      <Button onClick={editing.onCancel} disabled={editing.saving}>
        Renunță
      </Button>
      <Button
        variant="primary"
        loading={editing.saving}
        disabled={editing.saveDisabled}
        title={editing.saveDisabled ? editing.saveTitle : undefined}
        shortcut="Ctrl+S"
        onClick={editing.onSave}
      >
        {editing.saveLabel ?? 'Salvează'}
      </Button>
    </>
  ) : (
    viewFooter
  );
  return <Sheet {...sheet} footer={footer} />;
}
