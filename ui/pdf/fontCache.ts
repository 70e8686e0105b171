import { loadPdfFont, PDF_FONT_URLS, type PdfFontFamily, type PdfFontWeight } from './fonts';

export type FontLoader = (family: PdfFontFamily, weight: PdfFontWeight) => Promise<Uint8Array>;

const cache = new Map<string, Promise<Uint8Array>>();

/** Each font file is fetched once; a failed fetch is forgotten so the next render tries again. */
export const cachedPdfFont: FontLoader = (family, weight) => {
  const address = PDF_FONT_URLS[family][weight];
  let pending = cache.get(address);
  if (!pending) {
    pending = loadPdfFont(family, weight);
    cache.set(address, pending);
    pending.catch(() => cache.delete(address));
  }
  return pending;
};
