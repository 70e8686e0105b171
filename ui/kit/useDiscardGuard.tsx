import { useState, type ReactElement } from 'react';
import { DiscardChangesDialog } from './DiscardChangesDialog';

export interface DiscardGuard {
  /** Runs `leave` at once when nothing is unsaved, else after the user agrees to lose the changes. */
  guard: (leave: () => void) => void;
  /** True while the question is on screen. */
  asking: boolean;
  /** The question; render it once in the screen. */
  dialog: ReactElement;
}

/** True when an editor's values differ from what it opened with (plain data, compared as JSON). */
export function changedFrom<V>(current: V, initial: V): boolean {
  return JSON.stringify(current) !== JSON.stringify(initial);
}

/** Asks before an editor with unsaved changes is left. */
export function useDiscardGuard(dirty: boolean): DiscardGuard {
  const [pendingLeave, setPendingLeave] = useState<(() => void) | null>(null);
  const guard = (leave: () => void) => (dirty ? setPendingLeave(() => leave) : leave());
  const dialog = (
    <DiscardChangesDialog
      open={pendingLeave !== null}
      onStay={() => setPendingLeave(null)}
      onDiscard={() => {
        const leave = pendingLeave;
        setPendingLeave(null);
        leave?.();
      }}
    />
  );
  return { guard, asking: pendingLeave !== null, dialog };
}
