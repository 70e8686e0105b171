import { readSheetBytes } from './readSheetBytes';
import type { ReadingProfile } from './sheetTypes';

export interface SheetRequest {
  bytes: Uint8Array;
  name: string;
  profile: ReadingProfile;
}

/**
 * The sheets come back in slices of rows, so that the window never spends long taking one large message in;
 * "done" closes the answer.
 */
export type SheetMessage =
  | { kind: 'rows'; sheet: number; name: string; rows: string[][] }
  | { kind: 'done'; sheets: number }
  | { kind: 'error'; message: string };

export const ROWS_PER_MESSAGE = 2000;

// Reading runs here so that a large workbook never freezes the window.
self.onmessage = (event: MessageEvent<SheetRequest>) => {
  const { bytes, name, profile } = event.data;
  try {
    const sheets = readSheetBytes(bytes, name, profile);
    sheets.forEach((sheet, index) => {
      for (let start = 0; start === 0 || start < sheet.rows.length; start += ROWS_PER_MESSAGE)
        self.postMessage({ kind: 'rows', sheet: index, name: sheet.name, rows: sheet.rows.slice(start, start + ROWS_PER_MESSAGE) } satisfies SheetMessage);
    });
    self.postMessage({ kind: 'done', sheets: sheets.length } satisfies SheetMessage);
  } catch (error) {
    self.postMessage({ kind: 'error', message: error instanceof Error ? error.message : String(error) } satisfies SheetMessage);
  }
};
