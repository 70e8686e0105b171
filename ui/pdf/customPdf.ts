/** "liste_plata_2026_9_draft.pdf": the month is not zero-padded. */
export function customFileName(year: number, month: number, draft: boolean): string {
  return `liste_plata_${year}_${month}${draft ? '_draft' : ''}.pdf`;
}

/** The preview's size in whole kilobytes, never "0 KB" for a file that exists. */
export function sizeText(byteLength: number): string {
  return `${Math.max(byteLength > 0 ? 1 : 0, Math.round(byteLength / 1024))} KB`;
}

export const MARGIN_RANGE = { min: 5, max: 40 } as const;
export const FONT_SIZE_RANGE = { min: 5, max: 16 } as const;

/** A typed number within the range, or null: outside it the previous value stays. */
export function acceptedNumber(typed: string, range: { min: number; max: number }): number | null {
  const value = Number(typed.trim().replace(',', '.'));
  if (typed.trim() === '' || !Number.isFinite(value) || value < range.min || value > range.max) return null;
  return value;
}

/** The chosen columns in their order, then the others as the catalogue lists them; unknown keys are dropped. */
export function columnRows(chosen: readonly string[], catalogue: readonly string[]): { key: string; on: boolean }[] {
  const known = new Set(catalogue);
  const on = chosen.filter((key, index) => known.has(key) && chosen.indexOf(key) === index);
  return [...on.map((key) => ({ key, on: true })), ...catalogue.filter((key) => !on.includes(key)).map((key) => ({ key, on: false }))];
}

/** Swaps a chosen column with its neighbour; at either end nothing moves. */
export function moveColumn(columns: readonly string[], key: string, step: -1 | 1): string[] {
  const out = [...columns];
  const from = out.indexOf(key);
  const to = from + step;
  if (from < 0 || to < 0 || to >= out.length) return out;
  [out[from], out[to]] = [out[to] as string, out[from] as string];
  return out;
}

/** Emphasises the column, or takes its emphasis away; the order of the others stays. */
export function toggleEmphasis(emphasized: readonly string[], key: string): string[] {
  return emphasized.includes(key) ? emphasized.filter((item) => item !== key) : [...emphasized, key];
}
