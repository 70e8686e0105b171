import { describe, expect, it } from 'vitest';
import { countLabel, pluralRo } from './plural';

describe('pluralRo', () => {
  it.each([
    [1, 'one'],
    [-1, 'one'],
    [0, 'few'],
    [2, 'few'],
    [19, 'few'],
    [20, 'many'],
    [100, 'many'],
    [101, 'few'],
    [119, 'few'],
    [120, 'many'],
    [-25, 'many'],
  ])('%d takes the %s form', (n, form) => {
    expect(pluralRo(n, 'one', 'few', 'many')).toBe(form);
  });
});

describe('countLabel', () => {
  it.each([
    [1, '1 apartament'],
    [0, '0 apartamente'],
    [2, '2 apartamente'],
    [19, '19 apartamente'],
    [20, '20 de apartamente'],
    [21, '21 de apartamente'],
    [100, '100 de apartamente'],
    [101, '101 apartamente'],
    [119, '119 apartamente'],
    [1000, '1000 de apartamente'],
    [-1, '-1 apartamente'],
  ])('%d gives %s', (n, expected) => {
    expect(countLabel(n, 'apartament', 'apartamente')).toBe(expected);
  });
});
