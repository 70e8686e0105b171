import { describe, expect, it } from 'vitest';
import { maskPersonalCodes } from './personalCodes';

describe('maskPersonalCodes', () => {
  it.each([
    ['Popescu Ion 1850101123456 ap. 5', 'Popescu Ion ************* ap. 5'],
    ['CNP:2850101123456;tel 0721234567', 'CNP:*************;tel 0721234567'],
    ['1850101123456\n6010203123455', '*************\n*************'],
    // 14 digits, a leading zero, 12 digits: no personal code
    ['28501011234567', '28501011234567'],
    ['0850101123456', '0850101123456'],
    ['185010112345', '185010112345'],
    ['IBAN RO49AAAA1B31007593840000', 'IBAN RO49AAAA1B31007593840000'],
    ['ap12 1850101123456b', 'ap12 *************b'],
  ])('%j', (text, shown) => {
    expect(maskPersonalCodes(text)).toBe(shown);
  });
});
