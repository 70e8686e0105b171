import { ApiClient } from '../../core/ApiClient';
import { fileKindOf, readSheets, SheetReadError, type NamedFile } from '../../sheets/readSheets';
import { readPdfText } from '../../sheets/pdfText';
import type { ImportSource } from './declarationCalls';
import { findHeader, type ColumnMap } from './personColumns';

export const PDF_LIMIT = 10 * 1024 * 1024;
/** Fewer characters per page than this means a scan without a text layer. */
const CHARS_PER_TEXT_PAGE = 40;

export interface SourceTable {
  source: ImportSource;
  label: string;
  rows: string[][];
  headerIndex: number;
  map: ColumnMap;
}

/** What the wizard shows instead of a table: a message, and whether the manual path is the way on. */
export class SourceProblem extends Error {
  constructor(
    message: string,
    readonly manual = false,
  ) {
    super(message);
  }
}

const hasText = (row: string[]) => row.some((cell) => cell.trim() !== '');

/**
 * The sheet whose header scores best. A sheet with no recognised apartment or persons column is still taken
 * (its first row with text as the header) so that the user can point at the columns in the mapping step.
 */
export function withHeader(source: ImportSource, label: string, sheets: { name: string; rows: string[][] }[]): SourceTable {
  let best: (SourceTable & { score: number }) | null = null;
  for (const sheet of sheets) {
    const header = findHeader(sheet.rows);
    const index = header?.index ?? sheet.rows.findIndex(hasText);
    if (index < 0) continue;
    const score = header?.score ?? 0;
    if (!best || score > best.score)
      best = { source, label: source === 'xlsx' ? `foaia „${sheet.name}”` : label, rows: sheet.rows, headerIndex: index, map: header?.map ?? {}, score };
  }
  if (!best) throw new SourceProblem(source === 'xlsx' ? 'Fișierul Excel nu conține date.' : 'Fișierul nu conține date.');
  const { score: _score, ...table } = best;
  return table;
}

/** Rows can be read only once the apartment and the persons column are known. */
export const columnsMissing = (map: ColumnMap) => map.apartment === undefined || map.persons === undefined;

/** Scans and photos go to the service's text recognition; the local service answers with why it cannot. */
async function recognise(file: Blob, name: string): Promise<never> {
  try {
    await ApiClient.upload('/apartments/person-declaration/ocr', { file: new File([file], `${name.replace(/\.[^.]*$/, '')}.pdf`) });
  } catch (error) {
    throw new SourceProblem(error instanceof Error ? error.message : String(error), true);
  }
  throw new SourceProblem('Citirea documentului nu a întors rânduri.', true);
}

/** A chosen file as a table with its header found, or a SourceProblem with the message to show. */
export async function readImportSource(file: NamedFile & Blob): Promise<SourceTable> {
  const kind = await fileKindOf(file, 'persons');
  if (kind === 'unsupported') throw new SourceProblem('Format necunoscut. Alege .xlsx, .csv, .pdf sau o poză (.jpg, .png, .webp).');
  if (kind === 'image') return recognise(file, file.name);
  if (kind === 'pdf') {
    if (file.size > PDF_LIMIT) throw new SourceProblem('PDF-ul depășește 10 MB. Împarte-l în fișiere mai mici.');
    let text;
    try {
      text = await readPdfText(new Uint8Array(await file.arrayBuffer()));
    } catch {
      throw new SourceProblem('PDF-ul nu poate fi citit. Verifică dacă nu e deteriorat sau protejat cu parolă.');
    }
    if (text.chars < CHARS_PER_TEXT_PAGE * Math.max(1, text.pages)) return recognise(file, file.name);
    const label = text.pages === 1 ? 'PDF cu text · 1 pagină' : `PDF cu text · ${text.pages} pagini`;
    return withHeader('pdf', label, [{ name: file.name, rows: text.rows }]);
  }
  try {
    const sheets = await readSheets(file, 'persons');
    return withHeader(kind === 'xlsx' ? 'xlsx' : 'csv', file.name, sheets);
  } catch (error) {
    if (error instanceof SheetReadError) throw new SourceProblem(error.message);
    throw error;
  }
}
