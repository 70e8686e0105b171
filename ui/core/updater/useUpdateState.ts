import { useSyncExternalStore } from 'react';
import type { UpdateState, UpdateStore } from './UpdateState';
import { updateStore } from './updateStore';

export function useUpdateState(store: UpdateStore = updateStore): UpdateState {
  return useSyncExternalStore(store.subscribe, store.getState);
}
