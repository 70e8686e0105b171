export const MENU_ITEM_HEIGHT = 32;
export const MENU_MAX_HEIGHT = 420;
const EDGE = 8;
const GAP = 6;

export type MenuPlacement = {
  left: number;
  /** Distance from the window's top when opening downwards. */
  top?: number;
  /** Distance from the window's bottom when opening upwards. */
  bottom?: number;
  upward: boolean;
};

type Rect = { top: number; bottom: number; left: number; right: number };

/** Where a menu of `itemCount` items opens next to its trigger, kept inside the window. */
export function placeMenu(
  trigger: Rect,
  itemCount: number,
  width: number,
  align: 'start' | 'end',
  viewport: { width: number; height: number },
): MenuPlacement {
  const height = Math.min(itemCount * MENU_ITEM_HEIGHT + 12, MENU_MAX_HEIGHT);
  const upward = trigger.bottom + height + EDGE > viewport.height && trigger.top > height;
  const wanted = align === 'end' ? trigger.right - width : trigger.left;
  const left = Math.max(EDGE, Math.min(wanted, viewport.width - width - EDGE));
  return upward
    ? { left, bottom: viewport.height - trigger.top + GAP, upward }
    : { left, top: trigger.bottom + GAP, upward };
}
