import { describe, expect, it } from 'vitest';
import { chooseDelimiter, parseDelimited, readDelimited } from './delimitedText';
import { decodeText } from './textDecoding';
import type { ReadingProfile } from './sheetTypes';

describe('decodeText', () => {
  // "Ştefănescu;ţară" in Windows-1250 (Ş AA, ă E3, ţ FE): the code page has the cedilla letters.
  const cp1250 = new Uint8Array([0xaa, 0x74, 0x65, 0x66, 0xe3, 0x6e, 0x65, 0x73, 0x63, 0x75, 0x3b, 0xfe, 0x61, 0x72, 0xe3]);
  const cases: [string, Uint8Array, ReadingProfile, string][] = [
    ['UTF-8 with its byte-order mark', new TextEncoder().encode('\uFEFFAp;Nume ș ț'), 'persons', 'Ap;Nume ș ț'],
    ['Windows-1250 after UTF-8 fails (persons)', cp1250, 'persons', 'Ştefănescu;ţară'],
    ['Windows-1250 after UTF-8 fails (readings)', cp1250, 'readings', 'Ştefănescu;ţară'],
  ];
  it.each(cases)('%s', (_, input, profile, text) => {
    expect(decodeText(input, profile)).toBe(text);
  });
});

describe('chooseDelimiter', () => {
  const cases: [string, string, ReadingProfile, string][] = [
    ['semicolons beat decimal commas', 'Ap;Index\n1;140,794\n2;12,5\n', 'persons', ';'],
    ['semicolons beat decimal commas (readings)', 'Ap;Index\n1;140,794\n2;12,5\n', 'readings', ';'],
    ['commas inside quoted names do not vote', 'Ap,Nume\n1,"Pop, Ion; Ana"\n2,"Dinu, Ion"\n', 'persons', ','],
    ['tabs', 'Ap\tPersoane\n1\t3\n', 'persons', '\t'],
    ['a file without any delimiter reads with ";"', 'Ap\n1\n', 'persons', ';'],
    ['pipes in the readings profile', 'Ap|Index\n1|4\n', 'readings', '|'],
    ['only the first lines vote', `${'a,b\n'.repeat(10)}${'a;b;c;d;e\n'.repeat(20)}`, 'persons', ','],
  ];
  it.each(cases)('%s', (_, text, profile, delimiter) => {
    expect(chooseDelimiter(text, profile)).toBe(delimiter);
  });
});

describe('parseDelimited', () => {
  const cases: [string, string, ReadingProfile, string[][]][] = [
    ['decimal commas stay text', 'Ap;Index\r\n12;140,794\r\n', 'persons', [['Ap', 'Index'], ['12', '140,794']]],
    ['delimiter and doubled quotes inside quotes', 'a;"x; ""y"" z";b', 'persons', [['a', 'x; "y" z', 'b']]],
    ['line break inside quotes, CR line ends', '"Pop\nIon";3\r4;5', 'readings', [['Pop\nIon', '3'], ['4', '5']]],
    ['fields are trimmed, blank lines give empty rows', ' a ; b \n\n c', 'persons', [['a', 'b'], [''], ['c']]],
    ['a quote inside a field starts quoting (persons)', 'ab"c;d"e', 'persons', [['abc;de']]],
    ['a quote inside a field is kept (readings)', 'ab"c;d', 'readings', [['ab"c', 'd']]],
  ];
  it.each(cases)('%s', (_, text, profile, rows) => {
    expect(parseDelimited(text, ';', profile)).toEqual(rows);
  });

  it('reads a LibreOffice export with quoted names and decimal commas into the right columns', () => {
    const text = 'Apartament,Nume,Suprafata\n1,"Pop, Ion","54,3"\n2,"Ionescu ""Nae"", Maria","60"\n';
    expect(readDelimited(text, 'persons')).toEqual([
      ['Apartament', 'Nume', 'Suprafata'],
      ['1', 'Pop, Ion', '54,3'],
      ['2', 'Ionescu "Nae", Maria', '60'],
    ]);
  });
});
