import { detectFileKind, signatureLength } from './fileKind';
import { readSheetBytes } from './readSheetBytes';
import type { SheetMessage, SheetRequest } from './sheetWorker';
import type { FileKind, ReadingProfile, TableSheet } from './sheetTypes';

/** A file the importer cannot use, with the message to show. */
export class SheetReadError extends Error {}

export const SHEET_SIZE_LIMIT = 5 * 1024 * 1024;

export const SHEET_MESSAGES = {
  tooLarge: 'Fișierul depășește 5 MB. Împarte-l în fișiere mai mici.',
  empty: 'Fișierul este gol.',
  legacy:
    'Formatul .xls vechi nu poate fi citit în aplicație. Deschide fișierul în Excel, salvează-l ca .xlsx sau .csv și încarcă-l din nou.',
  unreadableWorkbook: 'Fișierul Excel nu poate fi citit. Verifică dacă nu e deteriorat sau protejat cu parolă.',
  workbookWithoutData: 'Fișierul Excel nu conține date.',
  textWithoutData: 'Fișierul nu conține date.',
} as const;

export interface NamedFile {
  name: string;
  type: string;
  size: number;
  arrayBuffer(): Promise<ArrayBuffer>;
}

/** The kind of a file from its first bytes, name and type. */
export async function fileKindOf(file: NamedFile, profile: ReadingProfile): Promise<FileKind> {
  const head = new Uint8Array(await file.arrayBuffer()).slice(0, signatureLength(profile));
  return detectFileKind(head, file.name, file.type, profile);
}

function readInWorker(request: SheetRequest): Promise<TableSheet[]> {
  return new Promise((resolve, reject) => {
    const worker = new Worker(new URL('./sheetWorker.ts', import.meta.url), { type: 'module' });
    const sheets: TableSheet[] = [];
    worker.onmessage = (event: MessageEvent<SheetMessage>) => {
      const message = event.data;
      if (message.kind === 'rows') {
        const sheet = (sheets[message.sheet] ??= { name: message.name, rows: [] });
        for (const row of message.rows) sheet.rows.push(row);
        return;
      }
      worker.terminate();
      if (message.kind === 'done') resolve(sheets);
      else reject(new Error(message.message));
    };
    worker.onerror = (event) => {
      worker.terminate();
      reject(new Error(event.message || 'worker'));
    };
    worker.postMessage(request, [request.bytes.buffer]);
  });
}

/** Reads off the window's thread where workers exist; inline otherwise (tests). */
export async function readSheetsOffThread(bytes: Uint8Array, name: string, profile: ReadingProfile): Promise<TableSheet[]> {
  if (typeof Worker === 'undefined') return readSheetBytes(bytes, name, profile);
  return readInWorker({ bytes, name, profile });
}

const hasData = (sheets: TableSheet[]) => sheets.some((sheet) => sheet.rows.some((row) => row.some((cell) => cell !== '')));

/**
 * A workbook or delimited file as sheets of text cells. The persons profile refuses what it cannot use with the
 * message to show (size, empty, legacy .xls, unreadable, no data); the readings profile passes the reader's own
 * error on.
 */
export async function readSheets(file: NamedFile, profile: ReadingProfile): Promise<TableSheet[]> {
  if (profile === 'persons') {
    if (file.size > SHEET_SIZE_LIMIT) throw new SheetReadError(SHEET_MESSAGES.tooLarge);
    if (file.size === 0) throw new SheetReadError(SHEET_MESSAGES.empty);
  }
  const bytes = new Uint8Array(await file.arrayBuffer());
  const kind = detectFileKind(bytes.subarray(0, signatureLength(profile)), file.name, file.type, profile);
  if (profile === 'readings') return readSheetsOffThread(bytes, file.name, profile);
  if (kind === 'legacy-xls') throw new SheetReadError(SHEET_MESSAGES.legacy);
  const workbook = kind === 'xlsx';
  let sheets: TableSheet[];
  try {
    sheets = await readSheetsOffThread(bytes, file.name, profile);
  } catch {
    throw new SheetReadError(workbook ? SHEET_MESSAGES.unreadableWorkbook : SHEET_MESSAGES.textWithoutData);
  }
  if (!hasData(sheets)) throw new SheetReadError(workbook ? SHEET_MESSAGES.workbookWithoutData : SHEET_MESSAGES.textWithoutData);
  return sheets;
}
