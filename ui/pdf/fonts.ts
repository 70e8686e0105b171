import interBold from './fonts/Inter-Bold.ttf?url';
import interRegular from './fonts/Inter-Regular.ttf?url';
import notoSerifBold from './fonts/NotoSerif-Bold.ttf?url';
import notoSerifRegular from './fonts/NotoSerif-Regular.ttf?url';
import robotoMonoBold from './fonts/RobotoMono-Bold.ttf?url';
import robotoMonoRegular from './fonts/RobotoMono-Regular.ttf?url';

export type PdfFontFamily = 'Inter' | 'NotoSerif' | 'RobotoMono';
export type PdfFontWeight = 'regular' | 'bold';

/** Hashed asset addresses of the TrueType files that PDFs embed whole. */
export const PDF_FONT_URLS: Readonly<Record<PdfFontFamily, Readonly<Record<PdfFontWeight, string>>>> = {
  Inter: { regular: interRegular, bold: interBold },
  NotoSerif: { regular: notoSerifRegular, bold: notoSerifBold },
  RobotoMono: { regular: robotoMonoRegular, bold: robotoMonoBold },
};

/** The font's bytes, fetched from the app's own assets. */
export async function loadPdfFont(family: PdfFontFamily, weight: PdfFontWeight): Promise<Uint8Array> {
  const response = await fetch(PDF_FONT_URLS[family][weight]);
  if (!response.ok) throw new Error(`Fontul ${family} nu a putut fi încărcat (${response.status}).`);
  return new Uint8Array(await response.arrayBuffer());
}
