import { read } from '@e965/xlsx';
import { readDelimited } from './delimitedText';
import { decodeText } from './textDecoding';
import type { ReadingProfile, TableSheet } from './sheetTypes';
import { workbookSheets } from './workbookCells';

const hasCell = (sheet: TableSheet) => sheet.rows.some((row) => row.some((cell) => cell !== ''));

/**
 * The sheets of a workbook (a zip, "PK"), or the one sheet of a delimited text named after the file. The persons
 * profile leaves out sheets without any cell. Throws whatever the workbook reader throws.
 */
export function readSheetBytes(bytes: Uint8Array, name: string, profile: ReadingProfile): TableSheet[] {
  if (bytes[0] !== 0x50 || bytes[1] !== 0x4b) return [{ name, rows: readDelimited(decodeText(bytes, profile), profile) }];
  // Only values and number formats are used: formatted text, HTML, formulas and styles would only cost time.
  const workbook = read(bytes, {
    type: 'array',
    dense: true,
    cellNF: true,
    cellDates: false,
    cellHTML: false,
    cellText: false,
    cellFormula: false,
    cellStyles: false,
  });
  const sheets = workbookSheets(workbook, profile);
  return profile === 'persons' ? sheets.filter(hasCell) : sheets;
}
