import {
  beginText,
  endText,
  fill,
  lineTo,
  moveTo,
  popGraphicsState,
  pushGraphicsState,
  rectangle,
  setFillingColor,
  setFontAndSize,
  setGraphicsState,
  setLineWidth,
  setStrokingColor,
  setTextMatrix,
  showText,
  stroke,
  type PDFDocument,
  type PDFFont,
  type PDFName,
  type PDFPage,
  type RGB,
} from 'pdf-lib';

/** Drawing on one page with y measured down from the top edge. */
export interface PageCanvas {
  page: PDFPage;
  text(text: string, x: number, baseline: number, size: number, font: PDFFont, color: RGB): void;
  rect(x: number, top: number, width: number, height: number, color: RGB, opacity?: number): void;
  line(x1: number, top1: number, x2: number, top2: number, thickness: number, color: RGB): void;
}

/**
 * The page's own drawing calls register a new font and graphics-state resource on every call, which makes a
 * long table quadratic; here each font and opacity is registered once per page and reused.
 */
export function pageCanvas(doc: PDFDocument, page: PDFPage): PageCanvas {
  const height = page.getHeight();
  const fontKeys = new Map<PDFFont, PDFName>();
  const alphaKeys = new Map<number, PDFName>();
  const fontKey = (font: PDFFont): PDFName => {
    let key = fontKeys.get(font);
    if (!key) {
      key = page.node.newFontDictionary(font.name, font.ref);
      fontKeys.set(font, key);
    }
    return key;
  };
  const alphaKey = (opacity: number): PDFName => {
    let key = alphaKeys.get(opacity);
    if (!key) {
      key = page.node.newExtGState('GS', doc.context.obj({ Type: 'ExtGState', ca: opacity, CA: opacity }));
      alphaKeys.set(opacity, key);
    }
    return key;
  };
  return {
    page,
    text(text, x, baseline, size, font, color) {
      if (text === '') return;
      page.pushOperators(
        pushGraphicsState(),
        setFillingColor(color),
        beginText(),
        setFontAndSize(fontKey(font), size),
        setTextMatrix(1, 0, 0, 1, x, height - baseline),
        showText(font.encodeText(text)),
        endText(),
        popGraphicsState(),
      );
    },
    rect(x, top, width, rectHeight, color, opacity = 1) {
      page.pushOperators(
        pushGraphicsState(),
        ...(opacity < 1 ? [setGraphicsState(alphaKey(opacity))] : []),
        setFillingColor(color),
        rectangle(x, height - top - rectHeight, width, rectHeight),
        fill(),
        popGraphicsState(),
      );
    },
    line(x1, top1, x2, top2, thickness, color) {
      page.pushOperators(
        pushGraphicsState(),
        setStrokingColor(color),
        setLineWidth(thickness),
        moveTo(x1, height - top1),
        lineTo(x2, height - top2),
        stroke(),
        popGraphicsState(),
      );
    },
  };
}
