import { describe, expect, it } from 'vitest';
import { detectFileKind } from './fileKind';
import type { FileKind, ReadingProfile } from './sheetTypes';

const bytes = (...values: number[]) => new Uint8Array(values);
const ftyp = bytes(0, 0, 0, 24, 0x66, 0x74, 0x79, 0x70, 0x68, 0x65, 0x69, 0x63);

describe('detectFileKind', () => {
  const cases: [string, Uint8Array, string, string, ReadingProfile, FileKind][] = [
    ['PDF signature wins over the name', bytes(37, 80, 68, 70, 45), 'date.xlsx', '', 'persons', 'pdf'],
    ['zip signature is a workbook (persons)', bytes(80, 75, 3, 4), 'x.bin', '', 'persons', 'xlsx'],
    ['zip signature is a workbook (readings)', bytes(80, 75, 3, 4), 'x.bin', '', 'readings', 'sheet'],
    ['compound document is a legacy workbook', bytes(208, 207, 17, 224, 161), 'date.xlsx', '', 'persons', 'legacy-xls'],
    ['JPEG', bytes(0xff, 0xd8, 0xff, 0xe0), 'scan', '', 'persons', 'image'],
    ['PNG', bytes(0x89, 0x50, 0x4e, 0x47), 'scan', '', 'readings', 'image'],
    ['RIFF (WebP)', bytes(0x52, 0x49, 0x46, 0x46), 'scan', '', 'persons', 'image'],
    ['HEIC box read with 12 bytes', ftyp, 'scan', '', 'persons', 'image'],
    ['HEIC box seen only through 8 bytes', ftyp.slice(0, 8), 'scan', '', 'readings', 'unsupported'],
    ['CSV by name, any case (persons)', bytes(65, 59, 66), 'EXPORT.CSV', '', 'persons', 'csv'],
    ['TSV by name (readings)', bytes(65, 9, 66), 'date.tsv', '', 'readings', 'sheet'],
    ['image type without a known signature', bytes(1, 2, 3), 'poza', 'image/heic', 'persons', 'image'],
    ['.xls by name', bytes(1, 2, 3), 'vechi.XLS', '', 'persons', 'legacy-xls'],
    ['.pdf by name', bytes(1, 2, 3), 'scan.pdf', '', 'readings', 'pdf'],
    ['anything else', bytes(1, 2, 3), 'nota.docx', 'application/msword', 'persons', 'unsupported'],
  ];
  it.each(cases)('%s', (_, head, name, type, profile, kind) => {
    expect(detectFileKind(head, name, type, profile)).toBe(kind);
  });
});
