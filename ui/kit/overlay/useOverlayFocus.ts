import { useCallback, useEffect, type KeyboardEvent, type RefObject } from 'react';
import { focusableIn } from './focusable';

/**
 * While open: focus moves to the first focusable element of the panel (or the panel itself), and
 * returns to the element that had it once the overlay closes. With `trapTab`, Tab cycles inside.
 * Returns the key handler to put on the panel.
 */
export function useOverlayFocus(
  open: boolean,
  panelRef: RefObject<HTMLElement | null>,
  trapTab: boolean,
): (event: KeyboardEvent) => void {
  useEffect(() => {
    if (!open) return;
    const opener = document.activeElement instanceof HTMLElement ? document.activeElement : null;
    const panel = panelRef.current;
    if (panel) (focusableIn(panel)[0] ?? panel).focus({ preventScroll: true });
    return () => {
      if (opener?.isConnected) opener.focus({ preventScroll: true });
    };
  }, [open, panelRef]);

  return useCallback(
    (event: KeyboardEvent) => {
      const panel = panelRef.current;
      if (!trapTab || event.key !== 'Tab' || !panel || event.defaultPrevented) return;
      // Keys from an overlay portalled out of this one still bubble here through React.
      if (!(event.target instanceof Node) || !panel.contains(event.target)) return;
      const items = focusableIn(panel, true);
      const first = items[0];
      const last = items[items.length - 1];
      if (!first || !last) {
        event.preventDefault();
        return;
      }
      const active = document.activeElement;
      if (event.shiftKey && (active === first || active === panel)) {
        event.preventDefault();
        last.focus({ preventScroll: true });
      } else if (!event.shiftKey && active === last) {
        event.preventDefault();
        first.focus({ preventScroll: true });
      }
    },
    [trapTab, panelRef],
  );
}
