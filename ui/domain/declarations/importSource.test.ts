import { describe, expect, it } from 'vitest';
import { columnsMissing, SourceProblem, withHeader } from './importSource';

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
