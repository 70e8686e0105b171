// Node-only helpers for tests that render a PDF and read back what a viewer would show.
import { readFile } from 'node:fs/promises';
import path from 'node:path';
import { getDocument } from 'pdfjs-dist/legacy/build/pdf.mjs';
import type { FontLoader } from '../fontCache';

/** The bundled fonts read from the source tree, as the browser's cache would hand them over. */
export const fontsFromDisk: FontLoader = async (family, weight) =>
  new Uint8Array(await readFile(path.join(import.meta.dirname, '..', 'fonts', `${family}-${weight === 'bold' ? 'Bold' : 'Regular'}.ttf`)));

/** Each page's text items, one per line, in the order pdf.js extracts them. */
export async function pageTexts(bytes: Uint8Array): Promise<string[]> {
  const pdf = await getDocument({ data: bytes.slice(), useSystemFonts: false, isEvalSupported: false }).promise;
  const pages: string[] = [];
  for (let number = 1; number <= pdf.numPages; number++) {
    const content = await (await pdf.getPage(number)).getTextContent();
    pages.push(content.items.map((item) => ('str' in item ? item.str : '')).join('\n'));
  }
  await pdf.destroy();
  return pages;
}

export function occurrences(text: string, part: string): number {
  return text.split(part).length - 1;
}
