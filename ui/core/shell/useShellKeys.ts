import { useEffect } from 'react';
import { paletteControl } from '../paletteControl';
import { ThemeStore } from '../ThemeStore';

/** Ctrl+K / ⌘K toggles the palette and Ctrl+Shift+D / ⌘⇧D the theme, from anywhere, fields included. */
export function useShellKeys(): void {
  useEffect(() => {
    const onKeyDown = (event: KeyboardEvent) => {
      if (!(event.ctrlKey || event.metaKey) || event.altKey) return;
      const key = event.key.toLowerCase();
      if (key === 'k' && !event.shiftKey) {
        event.preventDefault();
        paletteControl.toggle();
      } else if (key === 'd' && event.shiftKey) {
        event.preventDefault();
        ThemeStore.toggle();
      }
    };
    window.addEventListener('keydown', onKeyDown);
    return () => window.removeEventListener('keydown', onKeyDown);
  }, []);
}
