import { useSyncExternalStore } from 'react';
import { DisplayPrefs, ROW_HEIGHT } from '../../core/DisplayPrefs';

/** Table row height of the current density preference. */
export function useDensityRowHeight(): number {
  const density = useSyncExternalStore(
    (listener) => DisplayPrefs.subscribe(listener),
    () => DisplayPrefs.density,
    () => DisplayPrefs.density,
  );
  return ROW_HEIGHT[density];
}
