import { describe, expect, it } from 'vitest';
import { landingToken } from './DesktopAuthLanding';

const valid = 'Ab0._~|-'.repeat(3);

describe('token of the landing routes', () => {
  it.each<[string, string, string, string | null]>([
    ['fragment token of the right shape', `#token=${valid}`, '?token=from-query-xxxxxxxx', valid],
    ['fragment parsed as form data', `#x=1&token=${valid}`, '', valid],
    ['15-character fragment token falls back to the query', `#token=${'a'.repeat(15)}`, `?token=${valid}`, valid],
    ['the query is taken as it is', '', '?token=short', 'short'],
    ['fragment with "+" (a space once decoded) falls back', `#token=${valid}+x`, '', null],
    ['neither', '', '', null],
    ['an empty query token is none', '#', '?token=', null],
  ])('%s', (_case, hash, search, expected) => {
    expect(landingToken(hash, search)).toBe(expected);
  });
});
