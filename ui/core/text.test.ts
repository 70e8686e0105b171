import { describe, expect, it } from 'vitest';
import { compareApartmentNumbers, foldText } from './text';

describe('foldText', () => {
  it.each([
    ['Ștefan Țurcanu', 'stefan turcanu'],
    ['Şcoala Ţării', 'scoala tarii'],
    ['ÎNCĂLZIRE în Bloc', 'incalzire in bloc'],
    ['Âmbătrânire', 'ambatranire'],
    [null, ''],
  ])('%j folds to %j', (input, expected) => {
    expect(foldText(input)).toBe(expected);
  });
});

describe('compareApartmentNumbers', () => {
  it('orders apartment numbers as in the building', () => {
    const numbers = ['10', '2', 'Parter', '3B', '3A', '1', '100', 'Mansardă', '3', 12];
    expect([...numbers].sort(compareApartmentNumbers)).toEqual(['1', '2', '3', '3A', '3B', '10', 12, '100', 'Mansardă', 'Parter']);
  });
});
