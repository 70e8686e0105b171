import { useSyncExternalStore } from 'react';
import { WorkPeriod, type Period } from './WorkPeriod';

const subscribe = (onChange: () => void) => WorkPeriod.subscribe(onChange);
const snapshot = () => WorkPeriod.current;

/** The working month, re-rendering when any screen changes it. */
export function useWorkPeriod(): Period {
  return useSyncExternalStore(subscribe, snapshot);
}
