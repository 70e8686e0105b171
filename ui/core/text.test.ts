import { describe, expect, it } from 'vitest';
import { compareApartmentNumbers, foldText, placeLabel } from './text';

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

describe('placeLabel', () => {
  it.each([
    ['Scara', 'A', 'Scara A'],
    ['Scara', 'Scara 1', 'Scara 1'],
    ['Scara', 'scara B', 'scara B'],
    ['Bloc', 'Bloc P3', 'Bloc P3'],
    ['Bloc', 'M12', 'Bloc M12'],
  ])('%s + %s → %s', (word, name, label) => {
    expect(placeLabel(word, name)).toBe(label);
  });
});

describe('compareApartmentNumbers', () => {
  it('orders apartment numbers as in the building', () => {
    const numbers = ['10', '2', 'Parter', '3B', '3A', '1', '100', 'Mansardă', '3', 12];
    expect([...numbers].sort(compareApartmentNumbers)).toEqual(['1', '2', '3', '3A', '3B', '10', 12, '100', 'Mansardă', 'Parter']);
  });
});
