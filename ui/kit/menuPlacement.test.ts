import { describe, expect, it } from 'vitest';
import { placeMenu } from './menuPlacement';

const viewport = { width: 1000, height: 800 };
const short = { width: 1000, height: 300 };
const button = (left: number, top: number) => ({ left, right: left + 100, top, bottom: top + 34 });

describe('placeMenu', () => {
  it.each([
    // 4 items: estimated height 4 × 32 + 12 = 140
    { name: 'opens downwards with room below', trigger: button(100, 100), align: 'start', want: { upward: false, top: 140, left: 100 } },
    { name: 'opens upwards near the bottom', trigger: button(100, 700), align: 'start', want: { upward: true, bottom: 106, left: 100 } },
    { name: 'stays downwards when there is no room above either', trigger: button(100, 120), align: 'start', view: short, want: { upward: false } },
    { name: 'aligns its right edge with the trigger for "end"', trigger: button(400, 100), align: 'end', want: { left: 280 } },
    { name: 'keeps 8 px inside the right edge', trigger: button(950, 100), align: 'start', want: { left: 772 } },
    { name: 'keeps 8 px inside the left edge', trigger: button(0, 100), align: 'end', want: { left: 8 } },
  ] as const)('$name', (row) => {
    const view = (row as { view?: typeof viewport }).view ?? viewport;
    expect(placeMenu(row.trigger, 4, 220, row.align, view)).toMatchObject(row.want);
  });

  it('caps the estimated height at 420 px', () => {
    // 40 items would be 1292 px tall; capped, a trigger at 500 has room above.
    expect(placeMenu(button(100, 500), 40, 220, 'start', viewport).upward).toBe(true);
  });
});
