import { describe, expect, it } from 'vitest';
import { computeColumnLayout, type LayoutColumn, type LayoutInput } from './columnLayout';

// Eight pixels per character, as without a document: widths in the cases below can be worked out by hand.
const measure = (_role: string, text: string) => text.length * 8;

function layout(containerWidth: number, columns: LayoutColumn[], extra: Partial<LayoutInput> = {}) {
  return computeColumnLayout({ columns, containerWidth, measure, ...extra });
}

const widths = (result: ReturnType<typeof layout>) => result.slots.map((slot) => slot.width);

const byPriority: LayoutColumn[] = [
  { key: 'a', minWidth: 100, priority: 'essential' },
  { key: 'b', minWidth: 100, priority: 'high' },
  { key: 'c', minWidth: 100, priority: 'normal' },
  { key: 'd', minWidth: 100, priority: 'low' },
  { key: 'e', minWidth: 100, priority: 'low' },
];

describe('computeColumnLayout', () => {
  it.each([
    { container: 600, hidden: [], widths: [120, 120, 120, 120, 120] },
    { container: 450, hidden: ['e'], widths: [113, 112, 113, 112, 0] },
    { container: 350, hidden: ['d', 'e'], widths: [117, 116, 117, 0, 0] },
    { container: 250, hidden: ['c', 'd', 'e'], widths: [125, 125, 0, 0, 0] },
    { container: 150, hidden: ['b', 'c', 'd', 'e'], widths: [150, 0, 0, 0, 0] },
    // The essential column never goes, even when it overflows.
    { container: 50, hidden: ['b', 'c', 'd', 'e'], widths: [100, 0, 0, 0, 0] },
  ])('at $container px hides $hidden (least important, rightmost first)', ({ container, hidden, widths: expected }) => {
    const result = layout(container, byPriority);
    expect(result.hiddenKeys).toEqual(hidden);
    expect(widths(result)).toEqual(expected);
  });

  it.each([
    // Flex columns share the spare width; cumulative rounding makes 3 × 333.33 add up to exactly 1000.
    { container: 1000, flex: [1, 1, 1], widths: [333, 334, 333] },
    { container: 1001, flex: [1, 2, 0], widths: [334, 507, 160] },
    // Without flex the columns keep their preferred widths and a filler takes the rest.
    { container: 1000, flex: [0, 0, 0], widths: [160, 160, 160] },
  ])('at $container px with flex $flex the widths are $widths', ({ container, flex, widths: expected }) => {
    const columns = flex.map((weight, i) => ({ key: `c${i}`, flex: weight }));
    const result = layout(container, columns);
    expect(widths(result)).toEqual(expected);
    expect(widths(result).reduce((a, b) => a + b, 0) + result.filler).toBe(container);
  });

  it('grows in several passes and never beyond maxWidth', () => {
    const result = layout(1000, [
      { key: 'a', flex: 1, maxWidth: 300 },
      { key: 'b', flex: 1 },
    ]);
    expect(widths(result)).toEqual([300, 700]);
  });

  it('shrinks towards the hard width and shows the short label when the full one does not fit', () => {
    const columns: LayoutColumn[] = [
      // Header 15 × 8 + 24 + 17 = 161; short 5 × 8 + 24 + 17 = 81.
      { key: 'area', label: 'Suprafață utilă', shortLabel: 'Supr.', sortable: true },
      { key: 'name', minWidth: 300 },
    ];
    const narrow = layout(420, columns);
    expect(widths(narrow)).toEqual([120, 300]);
    expect(narrow.slots[0]?.showShort).toBe(true);

    const wide = layout(600, columns);
    expect(wide.slots[0]?.width).toBeGreaterThanOrEqual(161);
    expect(wide.slots[0]?.showShort).toBe(false);
  });

  it('subtracts the selection column and keeps the sum exact', () => {
    const result = layout(488, byPriority, { selectable: true });
    expect(result.hiddenKeys).toEqual(['e']);
    expect(widths(result)).toEqual([113, 112, 113, 112, 0]);
    expect(result.contentWidth).toBe(488);
  });

  it('sets hideable columns beyond maxVisibleColumns aside behind the toggle, and shows them when expanded', () => {
    const columns: LayoutColumn[] = ['a', 'b', 'c', 'd', 'e'].map((key, i) => ({
      key,
      width: 100,
      priority: i === 0 ? 'essential' : 'normal',
    }));
    const folded = layout(1000, columns, { maxVisibleColumns: 2 });
    expect(folded.setAsideKeys).toEqual(['c', 'd', 'e']);
    expect(folded.toggle).toEqual({ count: 3, expanded: false });
    expect(widths(folded)).toEqual([100, 100, 0, 0, 0]);
    expect(folded.filler).toBe(1000 - 128 - 200);

    const open = layout(1000, columns, { maxVisibleColumns: 2, expanded: true });
    expect(open.setAsideKeys).toEqual([]);
    expect(open.toggle).toEqual({ count: 3, expanded: true });
    expect(widths(open)).toEqual([100, 100, 100, 100, 100]);
  });

  it.each([
    // 55 % of 500 is 275: selection 38 + a 100 + b 100 fit.
    { container: 500, frozen: ['a', 'b'] },
    // 55 % of 400 is 220: b would pass it.
    { container: 400, frozen: ['a'] },
  ])('freezes up to the identity column within 55 % of $container px', ({ container, frozen }) => {
    const result = layout(
      container,
      [
        { key: 'a', minWidth: 100 },
        { key: 'b', minWidth: 100, identity: true },
        { key: 'c', minWidth: 400 },
      ],
      { selectable: true },
    );
    const frozenSlots = result.slots.filter((slot) => slot.frozenLeft !== null);
    expect(frozenSlots.map((slot) => slot.key)).toEqual(frozen);
    expect(frozenSlots[0]?.frozenLeft).toBe(38);
    expect(frozenSlots.at(-1)?.lastFrozen).toBe(true);
  });

  it('freezes nothing while the content fits', () => {
    const result = layout(1200, [{ key: 'a', identity: true }, { key: 'b' }], { frozenFirstColumn: true });
    expect(result.frozen).toBe(false);
  });
});
