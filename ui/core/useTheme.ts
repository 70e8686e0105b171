import { useSyncExternalStore } from 'react';
import { ThemeStore, type ThemeChoice } from './ThemeStore';

export interface ThemeState {
  choice: ThemeChoice;
  isDark: boolean;
}

const subscribe = (onChange: () => void) => ThemeStore.subscribe(onChange);

/** The theme for controls that show or switch it (e.g. the sign-in page's theme switch). */
export function useTheme(): ThemeState {
  const choice = useSyncExternalStore(subscribe, () => ThemeStore.choice);
  const isDark = useSyncExternalStore(subscribe, () => ThemeStore.isDark);
  return { choice, isDark };
}
