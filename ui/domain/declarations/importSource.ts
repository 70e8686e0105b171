import { ApiClient } from '../../core/ApiClient';
import { fileKindOf, readSheets, SheetReadError, type NamedFile } from '../../sheets/readSheets';
import { packImagesIntoPdf } from '../../sheets/imagePdf';
import { readPdfText } from '../../sheets/pdfText';
import { countLabel } from '../../core/plural';
import { maskPersonalCodes } from './personalCodes';
import type { ImportSource } from './declarationCalls';
import { findHeader, type ColumnMap } from './personColumns';
import { SURE_CONFIDENCE, type OcrDetail } from './importRows';

export const PDF_LIMIT = 10 * 1024 * 1024;
/** Fewer characters per page than this means a scan without a text layer. */
const CHARS_PER_TEXT_PAGE = 40;

export interface SourceTable {
  source: ImportSource;
  label: string;
  rows: string[][];
  headerIndex: number;
  map: ColumnMap;
  /** For recognised documents: what the service says of each row (keyed by its index in `rows`) and the PDF it read. */
  ocr?: { details: ReadonlyMap<number, OcrDetail>; document: Uint8Array };
}

/** What the wizard shows instead of a table: a message, whether the manual path is the way on, and whether the user stopped it. */
export class SourceProblem extends Error {
  constructor(
    message: string,
    readonly manual = false,
    readonly cancelled = false,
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

export const OCR_LIMIT = 10 * 1024 * 1024;
const IMAGES_AT_ONCE = 40;
const IMAGES_TOTAL = 60 * 1024 * 1024;

export interface ReadOptions {
  signal?: AbortSignal;
  /** Called when the document leaves for text recognition: the wait that follows is the service's. */
  onRecognising?: () => void;
}

const text = (value: unknown) => (typeof value === 'string' ? value.trim() : typeof value === 'number' ? String(value) : '');

function ocrList(answer: unknown): Record<string, unknown>[] {
  const list = Array.isArray(answer) ? answer : answer && typeof answer === 'object' ? (answer as { rows?: unknown }).rows : null;
  return (Array.isArray(list) ? list : []).filter((row): row is Record<string, unknown> => Boolean(row) && typeof row === 'object');
}

/** The service's recognised rows as a table the wizard reads like any other, personal codes already hidden. */
export function ocrTable(answer: unknown): string[][] {
  const rows = ocrList(answer);
  return [
    ['Apartament', 'Bloc', 'Scară', 'Persoane', 'Nume'],
    ...rows.map((row) =>
      [row.apartment, row.building, row.staircase, row.persons_count, Array.isArray(row.names) ? row.names.map(text).join('\n') : ''].map((cell) =>
        maskPersonalCodes(text(cell)),
      ),
    ),
  ];
}

const finite = (value: unknown) => (typeof value === 'number' && Number.isFinite(value) ? value : null);

/**
 * Each recognised row's confidence, page and snippet, keyed by its index in `ocrTable` (the header is 0). A row
 * without a readable confidence is treated as unsure: it is better confirmed once than sent unchecked.
 */
export function ocrDetails(answer: unknown): Map<number, OcrDetail> {
  const details = new Map<number, OcrDetail>();
  ocrList(answer).forEach((row, index) => {
    const confidence = Math.min(1, Math.max(0, finite(row.confidence) ?? 0));
    const page = Math.max(1, Math.round(finite(row.page) ?? 1));
    const flag = typeof row.low_confidence === 'boolean' ? row.low_confidence : confidence < SURE_CONFIDENCE;
    details.set(index + 1, { confidence, page, snippet: maskPersonalCodes(text(row.snippet)), lowConfidence: flag });
  });
  return details;
}

/** Scans and photos go to the service's text recognition, as one PDF named after the first file. */
async function recognise(pdf: Blob, name: string, source: 'ocr-pdf' | 'ocr-images', label: string, options: ReadOptions): Promise<SourceTable> {
  if (pdf.size > OCR_LIMIT) throw new SourceProblem('Documentul depășește 10 MB. Împarte-l în fișiere mai mici.');
  options.onRecognising?.();
  let answer: unknown;
  try {
    answer = await ApiClient.upload('/apartments/person-declaration/ocr', { file: new File([pdf], `${name.replace(/\.[^.]*$/, '')}.pdf`, { type: 'application/pdf' }) }, {}, options.signal);
  } catch (error) {
    if (options.signal?.aborted) throw new SourceProblem('Anulat de utilizator.', false, true);
    throw new SourceProblem(maskPersonalCodes(error instanceof Error ? error.message : String(error)), true);
  }
  const rows = ocrTable(answer);
  if (rows.length < 2) throw new SourceProblem('Citirea documentului nu a întors rânduri.', true);
  const document = new Uint8Array(await pdf.arrayBuffer());
  return { source, label, rows, headerIndex: 0, map: findHeader(rows)?.map ?? {}, ocr: { details: ocrDetails(answer), document } };
}

async function recogniseImages(files: (NamedFile & Blob)[], options: ReadOptions): Promise<SourceTable> {
  if (files.length > IMAGES_AT_ONCE) throw new SourceProblem('Cel mult 40 de poze deodată.');
  if (files.reduce((sum, file) => sum + file.size, 0) > IMAGES_TOTAL) throw new SourceProblem('Pozele sunt prea mari în total. Alege mai puține.');
  let packed;
  try {
    packed = await packImagesIntoPdf(files);
  } catch (error) {
    throw new SourceProblem(error instanceof Error ? error.message : String(error));
  }
  if (packed.bytes.length > OCR_LIMIT) throw new SourceProblem('Pozele, lipite într-un PDF, depășesc 10 MB. Trimite mai puține poze deodată.');
  const pages = countLabel(packed.pages, 'poză', 'poze');
  return recognise(new Blob([packed.bytes as BlobPart], { type: 'application/pdf' }), files[0]?.name ?? 'poze', 'ocr-images', `Poze (OCR) · ${pages}`, options);
}

/** The chosen files as a table with its header found, or a SourceProblem with the message to show. */
export async function readImportSource(files: (NamedFile & Blob)[], options: ReadOptions = {}): Promise<SourceTable> {
  const [file] = files;
  if (!file) throw new SourceProblem('Nu ai ales niciun fișier.');
  const kinds = await Promise.all(files.map((each) => fileKindOf(each, 'persons')));
  if (files.length > 1) {
    if (kinds.some((kind) => kind !== 'image')) throw new SourceProblem('Pentru mai multe fișiere alege doar poze. Un PDF sau un Excel se încarcă singur.');
    return recogniseImages(files, options);
  }
  const kind = kinds[0];
  if (kind === 'unsupported') throw new SourceProblem('Format necunoscut. Alege .xlsx, .csv, .pdf sau o poză (.jpg, .png, .webp).');
  if (kind === 'image') return recogniseImages(files, options);
  if (kind === 'pdf') {
    if (file.size > PDF_LIMIT) throw new SourceProblem('PDF-ul depășește 10 MB. Împarte-l în fișiere mai mici.');
    let read;
    try {
      read = await readPdfText(new Uint8Array(await file.arrayBuffer()));
    } catch {
      throw new SourceProblem('PDF-ul nu poate fi citit. Verifică dacă nu e deteriorat sau protejat cu parolă.');
    }
    if (read.chars < CHARS_PER_TEXT_PAGE * Math.max(1, read.pages)) return recognise(file, file.name, 'ocr-pdf', 'PDF scanat (OCR)', options);
    const label = read.pages === 1 ? 'PDF cu text · 1 pagină' : `PDF cu text · ${read.pages} pagini`;
    return withHeader('pdf', label, [{ name: file.name, rows: read.rows }]);
  }
  try {
    const sheets = await readSheets(file, 'persons');
    return withHeader(kind === 'xlsx' ? 'xlsx' : 'csv', file.name, sheets);
  } catch (error) {
    if (error instanceof SheetReadError) throw new SourceProblem(error.message);
    throw error;
  }
}
