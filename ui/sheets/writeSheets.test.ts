import { describe, expect, it } from 'vitest';
import { imagePage } from './imagePages';
import { textItemsToRows, type PdfTextItem } from './pdfText';
import { writeCsv } from './writeSheets';

describe('writeCsv', () => {
  it('writes a byte-order mark, ";", CRLF after every line and quotes only where needed', () => {
    const file = writeCsv(
      [
        ['Ap', 'Motiv'],
        [12, 'are ; și "ghilimele"'],
        [3.5, 'rând\nnou'],
      ],
      'raport.csv',
      true,
    );
    expect(file.mime).toBe('text/csv;charset=utf-8');
    expect(new TextDecoder('utf-8', { ignoreBOM: true }).decode(file.bytes)).toBe(
      '\uFEFFAp;Motiv\r\n12;"are ; și ""ghilimele"""\r\n3,5;"rând\nnou"\r\n',
    );
  });
});

describe('textItemsToRows', () => {
  const item = (x: number, y: number, width: number, text: string): PdfTextItem => ({ x, y, width, text });
  const cases: [string, PdfTextItem[], string[][]][] = [
    ['4 units apart: one cell with a space', [item(10, 700, 20, 'Ap.'), item(34, 700, 10, '12')], [['Ap. 12']]],
    ['7 units apart: two cells', [item(10, 700, 20, 'Ap.'), item(37, 700, 10, '12')], [['Ap.', '12']]],
    ['touching items join without a space', [item(10, 700, 20, 'Pope'), item(30.5, 700, 10, 'scu')], [['Popescu']]],
    [
      'lines top to bottom within 3 units, blank items skipped',
      [item(50, 698, 10, '3'), item(10, 700, 10, '1'), item(10, 650, 10, '2'), item(80, 700, 10, '  ')],
      [['1', '3'], ['2']],
    ],
  ];
  it.each(cases)('%s', (_, items, rows) => {
    expect(textItemsToRows(items)).toEqual(rows);
  });
});

describe('imagePage', () => {
  it.each([
    [4000, 3000, { width: 2400, height: 1800, pageHeight: 446 }],
    [800, 1200, { width: 800, height: 1200, pageHeight: 893 }],
    [10000, 2, { width: 2400, height: 1, pageHeight: 0 }],
  ])('%i × %i', (width, height, page) => {
    expect(imagePage(width, height)).toEqual(page);
  });
});
