import { useEffect } from 'react';
import { paletteControl } from '../paletteControl';
import { ThemeStore } from '../ThemeStore';

const modalDialogOpen = () => document.querySelector('[aria-modal="true"]') !== null;

/** Ctrl+K / ⌘K toggles the palette and Ctrl+Shift+D / ⌘⇧D the theme, from anywhere, fields included. */
export function useShellKeys(): void {
  useEffect(() => {
    const onKeyDown = (event: KeyboardEvent) => {
      if (!(event.ctrlKey || event.metaKey) || event.altKey) return;
      const key = event.key.toLowerCase();
      if (key === 'k' && !event.shiftKey) {
        event.preventDefault();
        // A modal dialog keeps the keyboard: the palette does not open over it (it still closes itself).
        if (!paletteControl.isOpen && modalDialogOpen()) return;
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
