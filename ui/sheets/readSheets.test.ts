import { utils, write } from '@e965/xlsx';
import { describe, expect, it } from 'vitest';
import { readSheetBytes } from './readSheetBytes';
import { readSheets, SHEET_MESSAGES, SHEET_SIZE_LIMIT, type NamedFile } from './readSheets';
import type { ReadingProfile } from './sheetTypes';
import { writeXlsx } from './writeSheets';

type Cells = Parameters<typeof utils.aoa_to_sheet>[0];

function workbookBytes(sheets: Record<string, Cells>, merges: Record<string, string[]> = {}): Uint8Array {
  const workbook = utils.book_new();
  for (const [name, rows] of Object.entries(sheets)) {
    const sheet = utils.aoa_to_sheet(rows);
    if (merges[name]) sheet['!merges'] = merges[name].map((ref) => utils.decode_range(ref));
    utils.book_append_sheet(workbook, sheet, name);
  }
  return new Uint8Array(write(workbook, { type: 'array', bookType: 'xlsx' }) as ArrayBuffer);
}

const fileOf = (bytes: Uint8Array, name: string, size = bytes.length): NamedFile => ({
  name,
  type: '',
  size,
  arrayBuffer: async () => bytes.slice().buffer,
});

describe('workbook cells', () => {
  // A date cell: serial 46053 is 2026-01-31, shown as dd/mm/yy in the workbook.
  const dated = { t: 'n', v: 46053, z: 'dd/mm/yy' } as const;
  const rows: Cells = [['Ap', 'Index', 'Data', 'Activ', 'Nume'], [12, 140.79400000001, dated, true, '  Pop \n Ion ']];
  const cases: [ReadingProfile, string[]][] = [
    ['readings', ['12', '140.794', '2026-01-31', 'true', 'Pop Ion']],
    ['persons', ['12', '140.79400000001', '2026-01-31', '', 'Pop \n Ion']],
  ];
  it.each(cases)('%s profile', (profile, expected) => {
    const [sheet] = readSheetBytes(workbookBytes({ Date: rows }), 'date.xlsx', profile);
    expect(sheet?.name).toBe('Date');
    expect(sheet?.rows[1]).toEqual(expected);
  });

  it('reads an error cell as the text a spreadsheet shows for it, and a formula as its value', () => {
    const rows: Cells = [[{ t: 'e', v: 0x07 }, { t: 'e', v: 0x2a }, { t: 'n', v: 3, f: '1+2' }]];
    const [sheet] = readSheetBytes(workbookBytes({ Erori: rows }), 'e.xlsx', 'readings');
    expect(sheet?.rows[0]).toEqual(['#DIV/0!', '#N/A', '3']);
  });

  it('repeats a header merged over two rows down its column, so the second row is a whole header', () => {
    const bytes = workbookBytes(
      { Persoane: [['Ap.', 'Declarație', ''], ['', 'Persoane', 'Data'], ['7', 3, '']] },
      { Persoane: ['A1:A2', 'B1:C1'] },
    );
    const [sheet] = readSheetBytes(bytes, 'p.xlsx', 'persons');
    expect(sheet?.rows.slice(0, 2)).toEqual([
      ['Ap.', 'Declarație', ''],
      ['Ap.', 'Persoane', 'Data'],
    ]);
  });

  it('keeps every sheet in workbook order, and the persons profile drops empty ones', () => {
    const bytes = workbookBytes({ Gol: [['']], Bloc1: [['1']], Bloc2: [['2']] });
    expect(readSheetBytes(bytes, 'x.xlsx', 'readings').map((sheet) => sheet.name)).toEqual(['Gol', 'Bloc1', 'Bloc2']);
    expect(readSheetBytes(bytes, 'x.xlsx', 'persons').map((sheet) => sheet.name)).toEqual(['Bloc1', 'Bloc2']);
  });

  it('reads a template it wrote, number formats included', () => {
    const written = writeXlsx(
      [{ name: 'Model', rows: [[{ value: 'Index', kind: 'text', bold: true }], [{ value: 12.5, kind: 'number', format: '0.000' }]] }],
      'model.xlsx',
    );
    expect(written.mime).toBe('application/vnd.openxmlformats-officedocument.spreadsheetml.sheet');
    expect(readSheetBytes(written.bytes, written.name, 'readings')).toEqual([{ name: 'Model', rows: [['Index'], ['12.5']] }]);
  });
});

describe('readSheets refuses what the persons importer cannot use', () => {
  const text = (content: string) => new TextEncoder().encode(content);
  const cases: [string, NamedFile, string][] = [
    ['over 5 MB', fileOf(text('a;b'), 'mare.csv', SHEET_SIZE_LIMIT + 1), SHEET_MESSAGES.tooLarge],
    ['empty', fileOf(new Uint8Array(), 'gol.csv'), SHEET_MESSAGES.empty],
    ['legacy .xls', fileOf(new Uint8Array([208, 207, 17, 224, 161, 177, 26, 225]), 'vechi.xls'), SHEET_MESSAGES.legacy],
    ['a damaged workbook', fileOf(new Uint8Array([80, 75, 3, 4, 1, 2, 3, 4, 5]), 'stricat.xlsx'), SHEET_MESSAGES.unreadableWorkbook],
    ['a workbook without data', fileOf(workbookBytes({ Foaie: [['', '']] }), 'gol.xlsx'), SHEET_MESSAGES.workbookWithoutData],
    ['a text without data', fileOf(text(' ; \r\n;;\r\n'), 'gol.csv'), SHEET_MESSAGES.textWithoutData],
  ];
  it.each(cases)('%s', async (_, file, message) => {
    await expect(readSheets(file, 'persons')).rejects.toThrow(message);
  });

  it('reads a CSV as one sheet named after the file', async () => {
    const sheets = await readSheets(fileOf(text('Ap;Persoane\n1;3\n'), 'persoane.csv'), 'persons');
    expect(sheets).toEqual([{ name: 'persoane.csv', rows: [['Ap', 'Persoane'], ['1', '3']] }]);
  });
});
