import type { KeyboardEvent } from 'react';

/** The index an arrow key moves to in a wrapping row of `count` choices, or null for other keys. */
export function rovingIndex(event: KeyboardEvent, current: number, count: number, vertical: boolean): number | null {
  const forward = event.key === 'ArrowRight' || (vertical && event.key === 'ArrowDown');
  const back = event.key === 'ArrowLeft' || (vertical && event.key === 'ArrowUp');
  if ((!forward && !back) || count === 0) return null;
  if (current < 0) return forward ? 0 : count - 1;
  return (current + (forward ? 1 : count - 1)) % count;
}
