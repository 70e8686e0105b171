import { useSyncExternalStore } from 'react';
import type { Selection } from './createSelection';
import type { RowKey } from './table/rowSelection';

/** The current keys of a selection holder; the component re-renders when they change. */
export function useSelection<K extends RowKey>(selection: Selection<K>): ReadonlySet<K> {
  return useSyncExternalStore(
    selection.subscribe,
    () => selection.selected,
    () => selection.selected,
  );
}
