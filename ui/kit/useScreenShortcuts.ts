import { useEffect, useRef, type RefObject } from 'react';

export interface ScreenShortcuts {
  /** The filter bar's search field, focused by "/". */
  searchRef?: RefObject<HTMLInputElement | null>;
  /** "n": opens the new-item form. */
  onNew?: () => void;
  /** Ctrl+S / ⌘S: saves the open editor. */
  onSave?: () => void;
  /** Off while the screen cannot act (e.g. still loading). */
  enabled?: boolean;
}

/** Whether a key press is part of typing text, where single-letter shortcuts must not fire. */
export function isTypingTarget(target: EventTarget | null): boolean {
  if (!(target instanceof HTMLElement)) return false;
  if (target.isContentEditable) return true;
  if (target instanceof HTMLTextAreaElement || target instanceof HTMLSelectElement) return true;
  if (!(target instanceof HTMLInputElement)) return false;
  return !['button', 'checkbox', 'radio', 'submit', 'reset', 'range', 'color', 'file', 'image'].includes(target.type);
}

/**
 * The keyboard part of the screen pattern, installed once per screen: "/" focuses the search, "n" opens a new
 * item, Ctrl+S or ⌘S saves. Letters are ignored while typing and from inside an open dialog or sheet (the
 * screen behind must not react); saving works from the fields too, since that is where the user is.
 */
export function useScreenShortcuts(shortcuts: ScreenShortcuts): void {
  // The latest callbacks without re-installing the listener on every render.
  const current = useRef(shortcuts);
  useEffect(() => {
    current.current = shortcuts;
  });

  useEffect(() => {
    const onKeyDown = (event: KeyboardEvent) => {
      const { searchRef, onNew, onSave, enabled = true } = current.current;
      if (!enabled || event.defaultPrevented || event.isComposing) return;
      const modified = event.ctrlKey || event.metaKey;
      if (modified && !event.altKey && !event.shiftKey && event.key.toLowerCase() === 's') {
        if (!onSave) return;
        event.preventDefault();
        onSave();
        return;
      }
      if (modified || event.altKey || isTypingTarget(event.target)) return;
      if (event.target instanceof Element && event.target.closest('[role="dialog"]')) return;
      if (event.key === '/' && searchRef?.current) {
        event.preventDefault();
        searchRef.current.focus();
        searchRef.current.select();
      } else if ((event.key === 'n' || event.key === 'N') && !event.shiftKey && onNew) {
        event.preventDefault();
        onNew();
      }
    };
    window.addEventListener('keydown', onKeyDown);
    return () => window.removeEventListener('keydown', onKeyDown);
  }, []);
}
