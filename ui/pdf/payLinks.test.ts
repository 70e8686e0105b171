import { describe, expect, it } from 'vitest';
import { toPayLinks } from './payLinks';

describe('toPayLinks', () => {
  it.each([
    ['links by apartment id', { 3: { url: ' https://plati.example/3 ' }, 4: { url: 'https://plati.example/4' } }, { 3: 'https://plati.example/3', 4: 'https://plati.example/4' }],
    ['wrapped in data', { data: { 5: { url: 'https://plati.example/5' } } }, { 5: 'https://plati.example/5' }],
    ['no route yet: an empty answer', {}, {}],
    ['entries without a web address are not links', { 1: { url: 'javascript:alert(1)' }, 2: 'https://x', 3: { url: 7 } }, {}],
    ['not an object at all', null, {}],
  ])('%s', (_, answer, expected) => {
    expect(toPayLinks(answer)).toEqual(expected);
  });
});
