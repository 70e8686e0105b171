import { describe, expect, it } from 'vitest';
import {
  formatDecimal,
  formatDecimalComma,
  formatInteger,
  formatLei,
  formatLeiWhole,
  formatMoney,
  formatMoneyOrDash,
  formatPercent,
  formatQuantity,
  roundTo,
  toNumber,
} from './format';

describe('toNumber', () => {
  it.each([
    [12.5, 12.5],
    ['12.5', 12.5],
    ['1,5', 0],
    ['', 0],
    ['abc', 0],
    [Number.NaN, 0],
    [Number.POSITIVE_INFINITY, 0],
    ['1e400', 0],
    [null, 0],
    [undefined, 0],
    [true, 0],
    [{}, 0],
  ])('%j gives %j', (input, expected) => {
    expect(toNumber(input)).toBe(expected);
  });
});

describe('Romanian number formats', () => {
  it.each([
    // Four-digit amounts must be grouped too, which the Romanian locale data does not do by default.
    ['formatMoney', formatMoney(1234.5), '1.234,50'],
    ['formatMoney', formatMoney(-1234567.891), '-1.234.567,89'],
    ['formatMoney', formatMoney('abc'), '0,00'],
    ['formatMoney', formatMoney('99.999'), '100,00'],
    ['formatMoney', formatMoney(-0.001), '0,00'],
    ['formatLei', formatLei(1234.5), '1.234,50 lei'],
    ['formatLeiWhole', formatLeiWhole(1234.5), '1.235 lei'],
    ['formatMoneyOrDash', formatMoneyOrDash(0), '—'],
    ['formatMoneyOrDash', formatMoneyOrDash('0.00'), '—'],
    ['formatMoneyOrDash', formatMoneyOrDash(5), '5,00'],
    ['formatInteger', formatInteger(12345.5), '12.346'],
    ['formatInteger', formatInteger(1000), '1.000'],
    ['formatQuantity', formatQuantity(1234.5678), '1.234,568'],
    ['formatQuantity', formatQuantity(0.1), '0,1'],
    ['formatQuantity', formatQuantity(7), '7'],
    ['formatDecimal', formatDecimal(1234.56789, 2), '1.234,57'],
    ['formatDecimal', formatDecimal(1.5, 0), '2'],
    ['formatPercent', formatPercent(12.345), '12,3%'],
    ['formatPercent', formatPercent(1234.5, 2), '1234,50%'],
    ['formatPercent', formatPercent('x'), '0,0%'],
    ['formatDecimalComma', formatDecimalComma(1234.5678, 2), '1234,57'],
    ['formatDecimalComma', formatDecimalComma(3, 2), '3'],
  ])('%s gives %s', (_helper, actual, expected) => {
    expect(actual).toBe(expected);
  });
});

describe('roundTo', () => {
  it.each([
    [1.234, 2, 1.23],
    [1.235, 0, 1],
    [2.5, 0, 3],
    [1234.5678, 3, 1234.568],
    [-1.005, 1, -1],
  ])('roundTo(%d, %d) = %d', (x, d, expected) => {
    expect(roundTo(x, d)).toBe(expected);
  });
});
