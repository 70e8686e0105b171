import { describe, expect, it } from 'vitest';
import { cleanText, formatAreaCell, formatIntCell, formatMoneyCell, formatQuantityCell, periodText, type NumberFormat } from './pdfText';

describe('number formats', () => {
  it.each<[number, NumberFormat, 0 | 2, boolean, string]>([
    [123456, 'ro', 2, true, '1.234,56'],
    [123456, 'en', 2, true, '1,234.56'],
    [123456, 'plain', 2, true, '1234.56'],
    [-123456789, 'ro', 2, true, '-1.234.567,89'],
    [123450, 'ro', 0, true, '1.235'],
    [-50, 'ro', 0, true, '-1'],
    [49, 'ro', 0, false, '0'],
    [0, 'ro', 2, true, '–'],
    [0, 'plain', 2, false, '0.00'],
    [5, 'ro', 2, true, '0,05'],
    [900719925474099, 'ro', 2, true, '9.007.199.254.740,99'],
  ])('money %d bani (%s, %d decimals, dash %s) → %s', (bani, format, decimals, dash, expected) => {
    expect(formatMoneyCell(bani, format, decimals, dash)).toBe(expected);
  });

  it.each<[number, NumberFormat, boolean, string]>([
    [1500, 'ro', true, '1,50'],
    [2000, 'ro', true, '2,00'],
    [125, 'ro', true, '0,125'],
    [1234500, 'ro', true, '1.234,50'],
    [1234500, 'en', true, '1,234.50'],
    [1234500, 'plain', true, '1234.50'],
    [0, 'ro', true, '–'],
    [0, 'ro', false, '0,00'],
  ])('quantity %d thousandths (%s, dash %s) → %s', (thousandths, format, dash, expected) => {
    expect(formatQuantityCell(thousandths, format, dash)).toBe(expected);
  });

  it('writes surfaces with a dash for zero whatever the option, and counts as integers', () => {
    expect(formatAreaCell(0, 'ro', 2)).toBe('–');
    expect(formatAreaCell(5430, 'ro', 2)).toBe('54,30');
    expect(formatIntCell(0, true)).toBe('–');
    expect(formatIntCell(0, false)).toBe('0');
    expect(formatIntCell(3, true)).toBe('3');
  });
});

describe('cleanText', () => {
  it('turns cedillas into commas and control characters and no-break spaces into blanks', () => {
    expect(cleanText('Ştefan Ţepeş,\u00a0ţară şi Ş\tŢ\n\u0007')).toBe('Ștefan Țepeș, țară și Ș Ț  ');
  });
});

describe('periodText', () => {
  it.each([
    [2026, 3, 'long', 'Martie 2026'],
    [2026, 3, 'short', 'LUNA MAR26'],
    [2030, 11, 'short', 'LUNA NOI30'],
  ] as const)('%d-%d %s → %s', (year, month, style, expected) => expect(periodText(year, month, style)).toBe(expected));
});
