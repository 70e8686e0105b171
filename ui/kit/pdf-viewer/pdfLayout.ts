export type PageSize = { width: number; height: number };

export const PAGE_GAP = 12;
export const OUTER_PADDING = 16;
export const MIN_ZOOM = 0.25;
export const MAX_ZOOM = 4;
export const MAX_CANVAS_PIXELS = 16_000_000;
export const MAX_PIXEL_RATIO = 3;
/** Pages are drawn within this distance of the visible area … */
export const DRAW_DISTANCE = 900;
/** … and released beyond this one; in between they stay as they are. */
export const RELEASE_DISTANCE = 2600;

/** Scale at which the widest page fills the viewport's width inside the padding. */
export function fitScale(viewportWidth: number, sizes: readonly PageSize[]): number {
  const widest = sizes.reduce((max, size) => Math.max(max, size.width), 0);
  if (widest <= 0) return 1;
  return Math.max(0.1, (viewportWidth - 2 * OUTER_PADDING) / widest);
}

export type PageStack = { tops: number[]; heights: number[]; widths: number[]; total: number; width: number };

/** Pages stacked from the top padding with a gap between them and the padding after the last. */
export function stackPages(sizes: readonly PageSize[], scale: number): PageStack {
  const tops: number[] = [];
  const heights: number[] = [];
  const widths: number[] = [];
  let y = OUTER_PADDING;
  sizes.forEach((size, i) => {
    if (i > 0) y += PAGE_GAP;
    tops.push(y);
    heights.push(size.height * scale);
    widths.push(size.width * scale);
    y += size.height * scale;
  });
  const widest = widths.reduce((max, width) => Math.max(max, width), 0);
  return { tops, heights, widths, total: y + OUTER_PADDING, width: widest + 2 * OUTER_PADDING };
}

/** 1-based number of the last page whose top is not below the first third of the viewport. */
export function currentPage(tops: readonly number[], scrollTop: number, viewportHeight: number): number {
  const line = scrollTop + viewportHeight / 3;
  let current = tops.length > 0 ? 1 : 0;
  tops.forEach((top, i) => {
    if (top <= line) current = i + 1;
  });
  return current;
}

/** Device pixel ratio for a page's canvas: capped, then lowered in halves while the canvas is too large. */
export function canvasPixelRatio(width: number, height: number, devicePixelRatio: number): number {
  let ratio = Math.min(Math.max(devicePixelRatio || 1, 1), MAX_PIXEL_RATIO);
  while (ratio > 1 && width * ratio * height * ratio > MAX_CANVAS_PIXELS) ratio = Math.max(1, ratio - 0.5);
  return ratio;
}

export function clampZoom(zoom: number): number {
  return Math.min(MAX_ZOOM, Math.max(MIN_ZOOM, zoom));
}

/** The zoom as the percentage of real size on a 96 dpi screen (PDF points are 1/72 inch). */
export function zoomPercent(displayScale: number): number {
  return Math.round(((displayScale * 96) / 72) * 100);
}

/**
 * The pages that hold a canvas after the view moved: those near the view are added, those far away
 * released, and the ones in between keep their state so that small scrolls do not redraw.
 */
export function pagesToDraw(
  previous: ReadonlySet<number>,
  stack: PageStack,
  viewTop: number,
  viewBottom: number,
): Set<number> {
  const next = new Set<number>();
  stack.tops.forEach((top, i) => {
    const bottom = top + (stack.heights[i] ?? 0);
    const distance = Math.max(0, top - viewBottom, viewTop - bottom);
    if (distance <= DRAW_DISTANCE || (distance <= RELEASE_DISTANCE && previous.has(i))) next.add(i);
  });
  return next;
}

export function sameSet(a: ReadonlySet<number>, b: ReadonlySet<number>): boolean {
  if (a.size !== b.size) return false;
  for (const value of a) if (!b.has(value)) return false;
  return true;
}
