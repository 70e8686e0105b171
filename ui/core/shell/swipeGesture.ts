export interface TouchPoint {
  x: number;
  y: number;
}

const EDGE = 22;
const DISTANCE = 60;

/** What a single-finger swipe asks of the drawer: open from the left edge, close leftwards, or nothing. */
export function swipeIntent(start: TouchPoint, end: TouchPoint, drawerOpen: boolean): 'open' | 'close' | null {
  const dx = end.x - start.x;
  const dy = Math.abs(end.y - start.y);
  if (!drawerOpen && start.x <= EDGE && dx >= DISTANCE && dy < DISTANCE) return 'open';
  if (drawerOpen && -dx >= DISTANCE) return 'close';
  return null;
}
