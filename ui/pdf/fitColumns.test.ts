import { describe, expect, it } from 'vitest';
import { fitColumns, NO_FIT_MESSAGE, widthsAtSize, type ColumnMeasure } from './fitColumns';

// Widths at size 1, roughly those of Inter: an amount "1.234,56" is about 4 units wide.
const money: ColumnMeasure = { text: false, grows: false, cell: 4, total: 5, headerWord: 5, headerWhole: 9 };
const owner: ColumnMeasure = { text: true, grows: true, cell: 12, total: 0, headerWord: 5, headerWhole: 5 };
const A4_LANDSCAPE = 841.89 - 2 * 34;
const A4_PORTRAIT = 595.28 - 2 * 34;

function total(widths: number[]): number {
  return widths.reduce((sum, width) => sum + width, 0);
}

describe('fitColumns', () => {
  it('fills the page at the requested size and gives the owner column the largest share of the spare width', () => {
    const fit = fitColumns([owner, money, money], A4_LANDSCAPE, 8.5);
    expect(fit.size).toBe(8.5);
    expect(fit.warning).toBeNull();
    expect(total(fit.widths)).toBeCloseTo(A4_LANDSCAPE, 6);
    const [ownerWidth = 0, moneyWidth = 0] = fit.widths;
    expect(ownerWidth).toBeGreaterThan(2 * moneyWidth);
  });

  it('squeezes towards the minimum widths before shrinking the font', () => {
    const columns = Array.from({ length: 9 }, () => money);
    const widths = widthsAtSize(columns, A4_PORTRAIT, 8.5);
    expect(widths).not.toBeNull();
    expect(total(widths ?? [])).toBeCloseTo(A4_PORTRAIT, 6);
  });

  it('shrinks by quarter points with a warning naming both sizes', () => {
    const columns = Array.from({ length: 15 }, () => money);
    const fit = fitColumns(columns, A4_PORTRAIT, 8.5);
    expect(fit.size).toBeLessThan(8.5);
    expect(fit.size).toBeGreaterThanOrEqual(4.5);
    expect((8.5 - fit.size) / 0.25).toBe(Math.round((8.5 - fit.size) / 0.25));
    expect(widthsAtSize(columns, A4_PORTRAIT, fit.size + 0.25)).toBeNull();
    expect(fit.warning).toBe(
      `Tabelul nu încape la 8,5 pt: am micșorat fontul la ${fit.size.toFixed(1).replace('.', ',')} pt. Scoate coloane, alege peisaj sau A3 ca să rămână mărimea dorită.`,
    );
  });

  it('fails with the fitting message when even the smallest size overflows', () => {
    const columns = Array.from({ length: 60 }, () => money);
    expect(() => fitColumns(columns, A4_PORTRAIT, 8.5)).toThrow(NO_FIT_MESSAGE);
  });

  it('lets a long name shrink to six ems but never below its header word', () => {
    const longName: ColumnMeasure = { ...owner, cell: 60, headerWord: 8 };
    const widths = widthsAtSize([longName, ...Array.from({ length: 9 }, () => money)], A4_PORTRAIT, 8);
    expect(widths).not.toBeNull();
    expect(widths?.[0]).toBeGreaterThanOrEqual(8 * 0.95 * 8);
    expect(widths?.[0]).toBeLessThan(60 * 8);
  });
});
