import { useSyncExternalStore } from 'react';

type Listener = () => void;

let open = false;
const listeners = new Set<Listener>();

function publish(next: boolean): void {
  if (next === open) return;
  open = next;
  for (const listener of [...listeners]) listener();
}

/** The one command palette of the run, opened from the shell's buttons and Ctrl+K alike. */
export const paletteControl = {
  open: () => publish(true),
  close: () => publish(false),
  toggle: () => publish(!open),
  get isOpen(): boolean {
    return open;
  },
  subscribe(listener: Listener): () => void {
    listeners.add(listener);
    return () => listeners.delete(listener);
  },
};

export function usePaletteOpen(): boolean {
  return useSyncExternalStore(paletteControl.subscribe, () => open);
}
