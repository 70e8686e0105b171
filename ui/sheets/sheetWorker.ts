import { readSheetBytes } from './readSheetBytes';
import type { ReadingProfile, TableSheet } from './sheetTypes';

export interface SheetRequest {
  bytes: Uint8Array;
  name: string;
  profile: ReadingProfile;
}

export type SheetAnswer = { sheets: TableSheet[] } | { error: string };

// Reading runs here so that a large workbook never freezes the window.
self.onmessage = (event: MessageEvent<SheetRequest>) => {
  const { bytes, name, profile } = event.data;
  let answer: SheetAnswer;
  try {
    answer = { sheets: readSheetBytes(bytes, name, profile) };
  } catch (error) {
    answer = { error: error instanceof Error ? error.message : String(error) };
  }
  self.postMessage(answer);
};
