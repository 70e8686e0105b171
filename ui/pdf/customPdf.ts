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
