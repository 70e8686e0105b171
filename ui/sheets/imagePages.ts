/** The longest side an image keeps before text recognition; larger photos only slow the upload. */
export const MAX_IMAGE_SIDE = 2400;
export const PAGE_WIDTH = 595; // points: an A4 page's width

/** The image's drawn size (never enlarged, each side at least 1 pixel) and its page's height in points. */
export function imagePage(width: number, height: number): { width: number; height: number; pageHeight: number } {
  const scale = Math.min(1, MAX_IMAGE_SIDE / Math.max(width, height));
  const scaledWidth = Math.max(1, Math.round(width * scale));
  const scaledHeight = Math.max(1, Math.round(height * scale));
  return { width: scaledWidth, height: scaledHeight, pageHeight: Math.round((PAGE_WIDTH * scaledHeight) / scaledWidth) };
}
