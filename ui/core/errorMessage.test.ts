import { describe, expect, it } from 'vitest';
import { ApiError } from './ApiError';
import { errorMessage } from './errorMessage';

describe('errorMessage', () => {
  it.each([
    ['an ApiError', new ApiError('Factura nu există.', 404), 'Factura nu există.'],
    ['an Error', new Error('Fișier prea mare.'), 'Fișier prea mare.'],
    ['an Error without a message', new Error(''), 'Ceva n-a mers. Încearcă din nou.'],
    ['a host rejection text', 'Command save_file not found', 'Command save_file not found'],
    ['empty text', '', 'Ceva n-a mers. Încearcă din nou.'],
    ['an object with a non-text message', { message: 42 }, 'Ceva n-a mers. Încearcă din nou.'],
    ['null', null, 'Ceva n-a mers. Încearcă din nou.'],
    ['undefined', undefined, 'Ceva n-a mers. Încearcă din nou.'],
  ])('%s gives %j', (_case, error, expected) => {
    expect(errorMessage(error)).toBe(expected);
  });

  it('uses the caller fallback', () => {
    expect(errorMessage(null, 'Nu am putut salva.')).toBe('Nu am putut salva.');
  });
});
