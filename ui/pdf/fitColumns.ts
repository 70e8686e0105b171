/** What the fitting needs of a column, measured once at size 1 (widths scale with the size). */
export interface ColumnMeasure {
  text: boolean;
  grows: boolean;
  /** Widest body cell, body font. */
  cell: number;
  /** Widest total over every total row, totals font. */
  total: number;
  /** Widest single word of the header, header font. */
  headerWord: number;
  /** The whole header on one line, header font. */
  headerWhole: number;
}

export interface ColumnFit {
  size: number;
  widths: number[];
}

export const MIN_FONT_SIZE = 4.5;
const SIZE_STEP = 0.25;
const HEADER_SCALE = 0.95;

export const NO_FIT_MESSAGE = 'Coloanele nu încap pe pagină nici la cel mai mic font. Scoate coloane sau alege A3 / peisaj.';

export function cellPadding(size: number): number {
  return Math.max(2.2, 0.42 * size);
}

/** The column widths at one size, or null when even the minimum widths overflow. */
export function widthsAtSize(columns: readonly ColumnMeasure[], width: number, size: number): number[] | null {
  const padding = cellPadding(size);
  const minimum: number[] = [];
  const preferred: number[] = [];
  for (const column of columns) {
    let content = column.cell * size;
    if (!column.text) content = Math.max(content, column.total * size);
    const word = column.headerWord * HEADER_SCALE * size;
    const whole = column.headerWhole * HEADER_SCALE * size;
    const least = Math.max(word, column.text ? Math.min(content, 6 * size) : content) + 2 * padding;
    let wanted = Math.max(content, Math.min(whole, Math.max(word, 1.6 * content))) + 2 * padding;
    if (column.grows) wanted = Math.min(wanted, 0.34 * width);
    minimum.push(least);
    // A capped growing column never asks for less than it needs.
    preferred.push(Math.max(least, wanted));
  }
  const preferredSum = preferred.reduce((sum, w) => sum + w, 0);
  if (preferredSum <= width) {
    const weights = preferred.map((w, index) => w * (columns[index]?.grows ? 2.5 : 1));
    const weightSum = weights.reduce((sum, w) => sum + w, 0);
    const spare = width - preferredSum;
    return preferred.map((w, index) => w + (weightSum > 0 ? (spare * (weights[index] ?? 0)) / weightSum : 0));
  }
  const minimumSum = minimum.reduce((sum, w) => sum + w, 0);
  if (minimumSum > width) return null;
  const give = preferred.map((w, index) => w - (minimum[index] ?? 0));
  const giveSum = give.reduce((sum, w) => sum + w, 0);
  const spare = width - minimumSum;
  return minimum.map((w, index) => w + (giveSum > 0 ? (spare * (give[index] ?? 0)) / giveSum : 0));
}

function sizeText(size: number, decimals?: number): string {
  return (decimals === undefined ? String(size) : size.toFixed(decimals)).replace('.', ',');
}

export function shrinkWarning(requested: number, final: number): string {
  return `Tabelul nu încape la ${sizeText(requested)} pt: am micșorat fontul la ${sizeText(final, 1)} pt. Scoate coloane, alege peisaj sau A3 ca să rămână mărimea dorită.`;
}

/** The largest size from the requested one down to the minimum, in quarter points, at which the table fits. */
export function fitColumns(columns: readonly ColumnMeasure[], width: number, requested: number): ColumnFit & { warning: string | null } {
  let size = requested;
  for (;;) {
    const widths = widthsAtSize(columns, width, size);
    if (widths) return { size, widths, warning: size < requested ? shrinkWarning(requested, size) : null };
    if (size <= MIN_FONT_SIZE) throw new Error(NO_FIT_MESSAGE);
    size = Math.max(MIN_FONT_SIZE, size - SIZE_STEP);
  }
}
