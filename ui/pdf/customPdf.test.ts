import { describe, expect, it } from 'vitest';
import { FONT_SIZE_RANGE, MARGIN_RANGE, acceptedNumber, columnRows, customFileName, moveColumn, sizeText } from './customPdf';

describe('the custom list file', () => {
  it('names drafts apart and leaves the month unpadded', () => {
    expect(customFileName(2026, 9, true)).toBe('liste_plata_2026_9_draft.pdf');
    expect(customFileName(2026, 11, false)).toBe('liste_plata_2026_11.pdf');
  });

  it('rounds the size to kilobytes', () => {
    expect([0, 300, 1535, 1536, 204_800].map(sizeText)).toEqual(['0 KB', '1 KB', '1 KB', '2 KB', '200 KB']);
  });
});

describe('typed numbers', () => {
  it.each([
    ['5', MARGIN_RANGE, 5],
    ['40', MARGIN_RANGE, 40],
    ['50', MARGIN_RANGE, null],
    ['4,9', MARGIN_RANGE, null],
    ['', MARGIN_RANGE, null],
    ['abc', MARGIN_RANGE, null],
    ['8,5', FONT_SIZE_RANGE, 8.5],
    ['20', FONT_SIZE_RANGE, null],
  ])('%s within %o gives %s', (typed, range, expected) => {
    expect(acceptedNumber(typed, range)).toBe(expected);
  });
});

describe('the column list', () => {
  it('puts the chosen columns first, in their order, and drops unknown or repeated keys', () => {
    expect(columnRows(['totalDue', 'gone', 'apartment', 'totalDue'], ['apartment', 'owner', 'totalDue'])).toEqual([
      { key: 'totalDue', on: true },
      { key: 'apartment', on: true },
      { key: 'owner', on: false },
    ]);
  });

  it.each([
    ['b', -1, ['b', 'a', 'c']],
    ['b', 1, ['a', 'c', 'b']],
    ['a', -1, ['a', 'b', 'c']],
    ['c', 1, ['a', 'b', 'c']],
    ['x', 1, ['a', 'b', 'c']],
  ] as const)('moves %s by %i', (key, step, expected) => {
    expect(moveColumn(['a', 'b', 'c'], key, step)).toEqual(expected);
  });
});
