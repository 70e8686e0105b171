import { describe, expect, it } from 'vitest';
import { swipeIntent } from './swipeGesture';

describe('drawer swipe', () => {
  it.each<[string, [number, number], [number, number], boolean, 'open' | 'close' | null]>([
    ['from the left edge to the right opens', [20, 300], [85, 340], false, 'open'],
    ['starting past the edge does nothing', [23, 300], [200, 300], false, null],
    ['too short does nothing', [5, 300], [64, 300], false, null],
    ['too steep does nothing', [5, 300], [120, 360], false, null],
    ['leftwards on an open drawer closes', [200, 300], [140, 500], true, 'close'],
    ['rightwards on an open drawer does nothing', [5, 300], [200, 300], true, null],
  ])('%s', (_case, [x0, y0], [x1, y1], open, intent) => {
    expect(swipeIntent({ x: x0, y: y0 }, { x: x1, y: y1 }, open)).toBe(intent);
  });
});
