import { describe, expect, it } from 'vitest';
import { columnsMissing, ocrTable, SourceProblem, withHeader } from './importSource';

describe('the header a source is read with', () => {
  it.each([
    ['no persons column', [['Declarații'], ['Ap.', 'Observații'], ['1', '3']], 1, { apartment: 0 }],
    ['nothing recognised', [[''], ['Unitate', 'Câți'], ['1', '3']], 1, {}],
    ['both columns', [['Ap.', 'Persoane'], ['1', '3']], 0, { apartment: 0, persons: 1 }],
  ])('keeps a sheet with %s for the user to map', (_, rows, headerIndex, map) => {
    const table = withHeader('csv', 'persoane.csv', [{ name: 'persoane.csv', rows }]);
    expect(table).toMatchObject({ headerIndex, map });
    expect(columnsMissing(table.map)).toBe(Object.keys(map).length < 2);
  });

  it('prefers the sheet with the better header and refuses sheets without any text', () => {
    const table = withHeader('xlsx', 'x.xlsx', [
      { name: 'Note', rows: [['Ceva']] },
      { name: 'Persoane', rows: [['Ap.', 'Nr. persoane']] },
    ]);
    expect(table.label).toBe('foaia „Persoane”');
    expect(() => withHeader('xlsx', 'x.xlsx', [{ name: 'Gol', rows: [['', '']] }])).toThrow(SourceProblem);
  });
});

describe('rows read by text recognition', () => {
  it('become a table with a known header, names one per line and personal codes hidden', () => {
    const rows = ocrTable({
      rows: [
        { apartment: '12', building: 'A', staircase: null, persons_count: 3, names: ['Pop Ion 1850101123456', 'Pop Ana'], snippet: 'x' },
        { apartment: 7, persons_count: null, names: null },
        'zgomot',
      ],
    });
    expect(rows).toEqual([
      ['Apartament', 'Bloc', 'Scară', 'Persoane', 'Nume'],
      ['12', 'A', '', '3', 'Pop Ion *************\nPop Ana'],
      ['7', '', '', '', ''],
    ]);
    expect(withHeader('ocr-pdf', 'PDF scanat (OCR)', [{ name: 'scan', rows }]).map).toEqual({ apartment: 0, building: 1, staircase: 2, persons: 3, name: 4 });
  });
});
