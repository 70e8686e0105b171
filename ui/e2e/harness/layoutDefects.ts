import type { Page } from 'playwright-core';

export interface LayoutDefects {
  /** How far the page is wider than the window, in pixels (0 when nothing overflows sideways). */
  pageOverflow: number;
  /** Rows the filter bar's controls occupy (0 when the screen has none). */
  filterBarRows: number;
  /** Choice lists wider than a filter control should ever be. */
  wideFilterControls: string[];
  /** Texts clipped without an ellipsis and a full-text hover, or clipped to a few letters. */
  cutTexts: string[];
}

/**
 * What a user would see as broken in the page as it is now drawn. Runs inside the page: widths are the real
 * rendered ones, text widths measured with each element's own font.
 */
export function findLayoutDefects(page: Page): Promise<LayoutDefects> {
  return page.evaluate(() => {
    const canvas = document.createElement('canvas').getContext('2d');
    const textWidth = (text: string, element: Element): number => {
      if (!canvas) return 0;
      canvas.font = getComputedStyle(element).font;
      return canvas.measureText(text).width;
    };
    const visible = (element: Element): boolean => {
      const box = element.getBoundingClientRect();
      return box.width > 0 && box.height > 0 && getComputedStyle(element).visibility !== 'hidden';
    };
    const describe = (element: Element, text: string): string => `${element.tagName.toLowerCase()}.${element.className} "${text}"`;

    const root = document.documentElement;
    const pageOverflow = Math.max(0, root.scrollWidth - root.clientWidth);

    const bar = document.querySelector('.filter-bar');
    const controls = bar ? [...bar.children].filter(visible) : [];
    const rowTops: number[] = [];
    for (const control of controls) {
      const bottom = control.getBoundingClientRect().bottom;
      if (!rowTops.some((seen) => Math.abs(seen - bottom) <= 2)) rowTops.push(bottom);
    }
    // Aligned at their bottoms, so one bottom edge per row.
    const filterBarRows = rowTops.length;
    const wideFilterControls = bar
      ? [...bar.querySelectorAll('.select')].filter((select) => select.getBoundingClientRect().width > 320).map((select) => select.outerHTML.slice(0, 80))
      : [];

    const cutTexts: string[] = [];
    // A choice list's chosen label must fit its box (the chevron's room aside).
    for (const select of document.querySelectorAll('select')) {
      if (!visible(select)) continue;
      const label = select.selectedOptions[0]?.textContent ?? '';
      const style = getComputedStyle(select);
      const room = select.clientWidth - parseFloat(style.paddingLeft) - parseFloat(style.paddingRight);
      if (textWidth(label, select) > room + 1) cutTexts.push(describe(select, label));
    }
    // Cells and headers: a clipped text needs an ellipsis and its whole text on hover, and must show more than a
    // stub of itself.
    for (const cell of document.querySelectorAll('[role="gridcell"], [role="columnheader"]')) {
      if (!visible(cell)) continue;
      const text = (cell.textContent ?? '').trim();
      if (text === '') continue;
      const clipped = [cell, ...cell.querySelectorAll('*')].filter((element) => element.scrollWidth > element.clientWidth + 1);
      if (clipped.length === 0) continue;
      // The table names a cut text on hover, so the title is looked for after a hover.
      (clipped.at(-1) ?? cell).dispatchEvent(new MouseEvent('mouseover', { bubbles: true }));
      const hover = cell.closest('[title]') !== null || cell.querySelector('[title]') !== null;
      // An ellipsis is drawn only by a block box that clips its own text, not by a flex box around it.
      const ellipsis = clipped.some((element) => {
        const style = getComputedStyle(element);
        return style.textOverflow === 'ellipsis' && !/flex|grid/.test(style.display);
      });
      const shown = Math.min(...clipped.map((element) => element.clientWidth));
      const stub = shown + 1 < textWidth(text.slice(0, 8), cell);
      if (!hover || !ellipsis || stub) cutTexts.push(describe(cell, text));
    }
    return { pageOverflow, filterBarRows, wideFilterControls, cutTexts };
  });
}
