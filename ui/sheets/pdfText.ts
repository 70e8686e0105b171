import { loadPdfEngine, openPdfBytes } from '../kit/pdf-viewer/pdfEngine';

/** A text item of a PDF page: x, y of its baseline, its width and text. */
export interface PdfTextItem {
  x: number;
  y: number;
  width: number;
  text: string;
}

export interface PdfTextResult {
  pages: number;
  rows: string[][];
  /** Characters of all non-blank text items: the importer tells a scan from a text PDF by it. */
  chars: number;
}

const SAME_LINE = 3; // units of y between items of one line
const SAME_CELL = 6; // a gap narrower than this joins the next item to the cell
const TOUCHING = 1; // a gap up to this joins without a space

const collapse = (text: string) => text.replace(/\s+/g, ' ').trim();

/** One page's text items as rows of cells, top to bottom and left to right. */
export function textItemsToRows(items: PdfTextItem[]): string[][] {
  const kept = items.filter((item) => item.text.trim() !== '');
  kept.sort((a, b) => b.y - a.y || a.x - b.x);
  const lines: PdfTextItem[][] = [];
  for (const item of kept) {
    const line = lines[lines.length - 1];
    const first = line?.[0];
    if (line && first && Math.abs(item.y - first.y) <= SAME_LINE) line.push(item);
    else lines.push([item]);
  }
  return lines.map((line) => {
    line.sort((a, b) => a.x - b.x);
    const cells: string[] = [];
    let end = -Infinity;
    for (const item of line) {
      const gap = item.x - end;
      if (cells.length > 0 && gap < SAME_CELL) cells[cells.length - 1] += (gap > TOUCHING ? ' ' : '') + item.text;
      else cells.push(item.text);
      end = item.x + item.width;
    }
    return cells.map(collapse);
  });
}

/** The text layer of a PDF, page by page; every page and the document are released, also on failure. */
export async function readPdfText(bytes: Uint8Array): Promise<PdfTextResult> {
  const pdfjs = await loadPdfEngine();
  const task = openPdfBytes(pdfjs, bytes);
  const result: PdfTextResult = { pages: 0, rows: [], chars: 0 };
  try {
    const document = await task.promise;
    result.pages = document.numPages;
    for (let number = 1; number <= document.numPages; number += 1) {
      const page = await document.getPage(number);
      try {
        const content = await page.getTextContent();
        const items: PdfTextItem[] = [];
        for (const item of content.items) {
          if (!('str' in item) || item.str.trim() === '') continue;
          result.chars += item.str.length;
          items.push({ x: item.transform[4], y: item.transform[5], width: item.width, text: item.str });
        }
        result.rows.push(...textItemsToRows(items));
      } finally {
        page.cleanup();
      }
    }
    return result;
  } finally {
    await task.destroy();
  }
}
