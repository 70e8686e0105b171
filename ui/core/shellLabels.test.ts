import { describe, expect, it } from 'vitest';
import { headerTitle, isDemoSlug, userInitials } from './shellLabels';

describe('shell labels', () => {
  it.each([
    ['Ana Maria Pop', 'AP'],
    ['  ștefan  ', 'Ș'],
    ['', '?'],
    [null, '?'],
  ])('initials of %j are %s', (name, initials) => {
    expect(userInitials(name)).toBe(initials);
  });

  it.each([
    ['bloc-m5-demo', true],
    ['Test_Bloc', true],
    ['demo', true],
    ['demonstratie', false],
    ['contest-1', false],
    [null, false],
  ])('slug %j is a demo: %s', (slug, demo) => {
    expect(isDemoSlug(slug)).toBe(demo);
  });

  it.each([
    ['/dashboard', '', { group: null, title: 'Acasă', period: null }],
    ['/finance/receipts', '?year=2024&month=3', { group: 'Contabilitate', title: 'Chitanțe', period: 'Martie 2024' }],
    ['/meetings/12', '?year=2024&month=13', { group: 'Administrare', title: 'Ședințe', period: null }],
    ['/profile', '?year=0&month=2', { group: null, title: 'Setările mele', period: null }],
    ['/nowhere', '', { group: null, title: null, period: null }],
  ])('header of %s%s', (path, search, expected) => {
    expect(headerTitle(path, search)).toEqual(expected);
  });
});
