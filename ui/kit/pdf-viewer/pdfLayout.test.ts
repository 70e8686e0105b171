import { describe, expect, it } from 'vitest';
import { canvasPixelRatio, currentPage, fitScale, pagesToDraw, stackPages, zoomPercent } from './pdfLayout';

const a4 = { width: 595, height: 842 };

describe('page layout', () => {
  it('fits the widest page to the width and stacks pages with gaps and padding', () => {
    const sizes = [a4, { width: 842, height: 595 }, a4];
    const scale = fitScale(874, sizes);
    expect(scale).toBe(1);
    const stack = stackPages(sizes, scale);
    expect(stack.tops).toEqual([16, 16 + 842 + 12, 16 + 842 + 12 + 595 + 12]);
    expect(stack.total).toBe(16 + 842 + 12 + 595 + 12 + 842 + 16);
    expect(fitScale(20, sizes)).toBe(0.1);
  });

  it.each([
    { scrollTop: 0, page: 1 },
    // A third of 600 is 200: page 2 (top 870) counts once its top is above the line at scroll + 200.
    { scrollTop: 669, page: 1 },
    { scrollTop: 670, page: 2 },
    { scrollTop: 100_000, page: 10 },
  ])('at scroll $scrollTop the current page is $page', ({ scrollTop, page }) => {
    const stack = stackPages(Array.from({ length: 10 }, () => a4), 1);
    expect(currentPage(stack.tops, scrollTop, 600)).toBe(page);
  });

  it.each([
    { width: 800, height: 1100, dpr: 2, ratio: 2 },
    { width: 800, height: 1100, dpr: 5, ratio: 3 },
    // 2400 × 3300 at 2 is 31.7 M pixels; at 1.5 it is 17.8 M; at 1 it is 7.9 M.
    { width: 2400, height: 3300, dpr: 2, ratio: 1 },
    { width: 2000, height: 2600, dpr: 3, ratio: 1.5 },
    { width: 9000, height: 9000, dpr: 2, ratio: 1 },
  ])('a $width × $height page at device ratio $dpr draws at $ratio', ({ width, height, dpr, ratio }) => {
    expect(canvasPixelRatio(width, height, dpr)).toBe(ratio);
  });

  it('reads the zoom as a percentage of real size', () => {
    expect(zoomPercent(0.75)).toBe(100);
    expect(zoomPercent(1)).toBe(133);
  });

  it('draws pages within 900 px of the view and releases them only beyond 2600 px', () => {
    // 100 px pages, 12 px apart: page i spans 16 + 112 i … + 100.
    const stack = stackPages(Array.from({ length: 60 }, () => ({ width: 100, height: 100 })), 1);
    const first = pagesToDraw(new Set(), stack, 0, 500);
    expect(Math.max(...first)).toBe(12);
    expect(first.has(0)).toBe(true);

    const far = pagesToDraw(first, stack, 5000, 5500);
    expect(far.has(0)).toBe(false);
    expect(Math.min(...far)).toBe(36);

    // Page 36 ends 1052 px above this view: kept because it was drawn, not drawn anew.
    expect(pagesToDraw(far, stack, 5200, 5700).has(36)).toBe(true);
    expect(pagesToDraw(new Set(), stack, 5200, 5700).has(36)).toBe(false);
  });
});
