import { useEffect, useRef } from 'react';
import { swipeIntent, type TouchPoint } from './swipeGesture';

/** Opens or closes the narrow window's drawer with a swipe (single touch only). */
export function useSwipeDrawer(active: boolean, drawerOpen: boolean, setOpen: (open: boolean) => void): void {
  const state = useRef({ drawerOpen, setOpen });
  useEffect(() => {
    state.current = { drawerOpen, setOpen };
  });

  useEffect(() => {
    if (!active) return;
    let start: TouchPoint | null = null;
    const onStart = (event: TouchEvent) => {
      const touch = event.touches[0];
      start = event.touches.length === 1 && touch ? { x: touch.clientX, y: touch.clientY } : null;
    };
    const onEnd = (event: TouchEvent) => {
      const touch = event.changedTouches[0];
      if (!start || !touch) return;
      const intent = swipeIntent(start, { x: touch.clientX, y: touch.clientY }, state.current.drawerOpen);
      start = null;
      if (intent) state.current.setOpen(intent === 'open');
    };
    window.addEventListener('touchstart', onStart, { passive: true });
    window.addEventListener('touchend', onEnd, { passive: true });
    return () => {
      window.removeEventListener('touchstart', onStart);
      window.removeEventListener('touchend', onEnd);
    };
  }, [active]);
}
