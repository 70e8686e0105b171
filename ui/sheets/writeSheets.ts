import { utils, write, type CellObject, type WorkSheet } from '@e965/xlsx';
import type { WrittenFile } from './sheetTypes';

export const XLSX_MIME = 'application/vnd.openxmlformats-officedocument.spreadsheetml.sheet';
export const CSV_MIME = 'text/csv;charset=utf-8';

export interface SheetCell {
  value: string | number;
  kind: 'text' | 'number';
  bold?: boolean;
  /** A number format such as "0.000" for meter indexes. */
  format?: string;
}

export interface SheetSpec {
  name: string;
  rows: (SheetCell | null | undefined)[][];
  /** In characters. */
  columnWidths?: number[];
}

function worksheet(spec: SheetSpec): WorkSheet {
  const sheet: WorkSheet = {};
  let lastColumn = 0;
  spec.rows.forEach((row, r) => {
    row.forEach((cell, c) => {
      if (!cell) return;
      const object: CellObject =
        cell.kind === 'number' ? { t: 'n', v: Number(cell.value) } : { t: 's', v: String(cell.value) };
      if (cell.format) object.z = cell.format;
      if (cell.bold) object.s = { font: { bold: true } };
      sheet[utils.encode_cell({ r, c })] = object;
      lastColumn = Math.max(lastColumn, c);
    });
  });
  sheet['!ref'] = utils.encode_range({ s: { r: 0, c: 0 }, e: { r: Math.max(spec.rows.length - 1, 0), c: lastColumn } });
  if (spec.columnWidths) sheet['!cols'] = spec.columnWidths.map((wch) => ({ wch }));
  return sheet;
}

/** A workbook from sheets of cells; throws when the writer fails, and the caller falls back to CSV. */
export function writeXlsx(sheets: SheetSpec[], name: string): WrittenFile {
  const workbook = utils.book_new();
  for (const spec of sheets) utils.book_append_sheet(workbook, worksheet(spec), spec.name);
  const bytes = write(workbook, { type: 'array', bookType: 'xlsx', compression: true }) as ArrayBuffer;
  return { bytes: new Uint8Array(bytes), name, mime: XLSX_MIME };
}

function csvField(value: string): string {
  return /[;"\r\n]/.test(value) ? `"${value.replace(/"/g, '""')}"` : value;
}

/** UTF-8 with a byte-order mark, ";" between fields, CRLF after every line (the last included). */
export function writeCsv(rows: (string | number)[][], name: string, decimalComma = false): WrittenFile {
  const text = rows
    .map((row) =>
      row
        .map((value) => csvField(typeof value === 'number' && decimalComma ? String(value).replace('.', ',') : String(value)))
        .join(';'),
    )
    .map((line) => `${line}\r\n`)
    .join('');
  return { bytes: new TextEncoder().encode(`\uFEFF${text}`), name, mime: CSV_MIME };
}
