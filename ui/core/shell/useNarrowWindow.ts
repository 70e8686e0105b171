import { useSyncExternalStore } from 'react';

const NARROW_QUERY = '(max-width: 699px)';

function query(): MediaQueryList | null {
  return typeof window.matchMedia === 'function' ? window.matchMedia(NARROW_QUERY) : null;
}

function subscribe(onChange: () => void): () => void {
  const list = query();
  list?.addEventListener('change', onChange);
  return () => list?.removeEventListener('change', onChange);
}

/** Windows 699 pixels wide or less get the drawer and the bottom tabs instead of the side menu. */
export function useNarrowWindow(): boolean {
  return useSyncExternalStore(subscribe, () => query()?.matches ?? false);
}
