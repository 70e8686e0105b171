import type { CellObject, WorkBook, WorkSheet } from '@e965/xlsx';
import { SSF, utils } from '@e965/xlsx';
import type { ReadingProfile, TableSheet } from './sheetTypes';

const pad = (value: number, width: number) => String(value).padStart(width, '0');

function serialDate(serial: number, date1904: boolean): string {
  const parts = SSF.parse_date_code(serial, { date1904 });
  if (!parts || !Number.isFinite(parts.y) || parts.y < 1) return '';
  return `${pad(parts.y, 4)}-${pad(parts.m, 2)}-${pad(parts.d, 2)}`;
}

// Without formatted text the reader keeps only an error's code; these are the texts a spreadsheet shows for them.
const ERROR_TEXTS: Record<number, string> = {
  0x00: '#NULL!',
  0x07: '#DIV/0!',
  0x0f: '#VALUE!',
  0x17: '#REF!',
  0x1d: '#NAME?',
  0x24: '#NUM!',
  0x2a: '#N/A',
  0x2b: '#GETTING_DATA',
};

// A workbook has a handful of number formats over many cells; telling a date format apart is worth remembering.
const dateFormats = new Map<string, boolean>();
function isDateFormat(format: string): boolean {
  let known = dateFormats.get(format);
  if (known === undefined) {
    known = Boolean(SSF.is_date(format));
    dateFormats.set(format, known);
  }
  return known;
}

/** A number as the readings importer writes it: at most 6 decimals, point as decimal mark. */
function roundedNumber(value: number): string {
  return String(Number(value.toFixed(6)));
}

/** The text of one workbook cell; dates are read from the serial so the time zone never shifts a day. */
export function cellText(cell: CellObject | undefined, profile: ReadingProfile, date1904 = false): string {
  if (!cell || cell.t === 'z' || cell.v === undefined || cell.v === null) return '';
  const isDate = cell.t === 'n' && typeof cell.z === 'string' && isDateFormat(cell.z);
  if (isDate) return Number.isFinite(cell.v) ? serialDate(cell.v as number, date1904) : '';
  if (cell.t === 'd' && cell.v instanceof Date)
    return Number.isNaN(cell.v.getTime()) ? '' : cell.v.toISOString().slice(0, 10);
  if (cell.t === 'n') {
    const value = cell.v as number;
    if (!Number.isFinite(value)) return '';
    return profile === 'readings' ? roundedNumber(value) : String(value);
  }
  if (cell.t === 'b') return profile === 'persons' ? '' : String(cell.v);
  const text = cell.t === 'e' ? (cell.w ?? ERROR_TEXTS[cell.v as number] ?? '') : String(cell.v);
  return profile === 'readings' ? text.replace(/\s+/g, ' ').trim() : text.trim();
}

/**
 * A value merged over several rows is repeated down its first column, so that a two-row header whose first
 * cells span both rows reads as one complete row.
 */
function fillMergedDown(rows: string[][], sheet: WorkSheet): void {
  for (const merge of sheet['!merges'] ?? []) {
    const value = rows[merge.s.r]?.[merge.s.c] ?? '';
    if (value === '') continue;
    for (let r = merge.s.r + 1; r <= merge.e.r; r += 1) {
      const row = (rows[r] ??= []);
      while (row.length <= merge.s.c) row.push('');
      if (row[merge.s.c] === '') row[merge.s.c] = value;
    }
  }
}

function sheetRows(sheet: WorkSheet, profile: ReadingProfile, date1904: boolean): string[][] {
  const ref = sheet['!ref'];
  if (!ref) return [];
  const range = utils.decode_range(ref);
  const rows: string[][] = [];
  // Dense sheets keep rows as arrays of cells.
  const dense = (sheet as { '!data'?: (CellObject | undefined)[][] })['!data'];
  for (let r = range.s.r; r <= range.e.r; r += 1) {
    const row: string[] = [];
    for (let c = 0; c <= range.e.c; c += 1) {
      const cell = dense ? dense[r]?.[c] : (sheet[utils.encode_cell({ r, c })] as CellObject | undefined);
      row.push(cellText(cell, profile, date1904));
    }
    rows.push(row);
  }
  fillMergedDown(rows, sheet);
  return rows;
}

/** Every sheet of the workbook in workbook order, as text cells. */
export function workbookSheets(workbook: WorkBook, profile: ReadingProfile): TableSheet[] {
  const date1904 = Boolean(workbook.Workbook?.WBProps?.date1904);
  return workbook.SheetNames.flatMap((name) => {
    const sheet = workbook.Sheets[name];
    return sheet ? [{ name, rows: sheetRows(sheet, profile, date1904) }] : [];
  });
}
