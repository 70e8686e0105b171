import { describe, expect, it } from 'vitest';
import { parseDecimal } from './parseDecimal';

describe('parseDecimal', () => {
  it.each([
    ['1.234,56', 1234.56],
    ['1,234.56', 1234.56],
    ['1.234', 1.234],
    ['1.234.567', 1234567],
    ['1.234.567,89', 1234567.89],
    ['12,', 12],
    [',5', 0.5],
    ['.5', 0.5],
    ['1,2,3', 12.3],
    ['-3,5', -3.5],
    ['+7', 7],
    [' 1 234,50 ', 1234.5],
    ['1\u00a0234,50', 1234.5],
    ['1\u202f234', 1234],
    ["1'234.5", 1234.5],
    ['0', 0],
  ])('%j gives %d', (text, expected) => {
    expect(parseDecimal(text)).toBe(expected);
  });

  it.each([['abc'], [''], ['   '], ['+'], ['-'], ['++1'], ['1-2'], ['1e5'], ['12 lei'], ['.'], ['Infinity'], [null], [undefined]])(
    '%j gives null',
    (text) => {
      expect(parseDecimal(text)).toBeNull();
    },
  );

  it('gives null for a number too large to be finite', () => {
    expect(parseDecimal('9'.repeat(400))).toBeNull();
  });
});
