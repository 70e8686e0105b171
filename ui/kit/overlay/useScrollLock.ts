import { useEffect } from 'react';

// Counted, so nested overlays release the page only when the last one closes.
let locks = 0;
let savedOverflow = '';

function lock(): () => void {
  if (locks === 0) {
    savedOverflow = document.body.style.overflow;
    document.body.style.overflow = 'hidden';
  }
  locks += 1;
  return () => {
    locks -= 1;
    if (locks === 0) document.body.style.overflow = savedOverflow;
  };
}

/** Locks the page's scrolling while `active`. */
export function useScrollLock(active: boolean): void {
  useEffect(() => (active ? lock() : undefined), [active]);
}
