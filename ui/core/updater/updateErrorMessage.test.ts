import { describe, expect, it } from 'vitest';
import { updateErrorMessage } from './updateErrorMessage';

const SIGNATURE = 'Semnătură invalidă: actualizarea nu a fost instalată, aplicația rămâne neschimbată. Dacă se repetă, contactează suportul.';
const NETWORK = 'Nu am putut descărca actualizarea. Verifică conexiunea la internet și încearcă din nou.';
const OTHER = 'Actualizarea nu a putut fi instalată. Încearcă din nou mai târziu; aplicația funcționează normal.';

describe('updateErrorMessage', () => {
  it.each<[unknown, string]>([
    ['the signature of the package does not verify', SIGNATURE],
    [new Error('Invalid SIGNATURE after a network timeout'), SIGNATURE],
    ['error sending request for url', NETWORK],
    ['Could not connect to server', NETWORK],
    [new Error('Operation timed out after 20000 ms'), NETWORK],
    ['DNS lookup failed', NETWORK],
    ['HTTP 503', NETWORK],
    ['the device is offline', NETWORK],
    ['Permission denied while replacing the program', OTHER],
    [{ code: 5 }, OTHER],
    [undefined, OTHER],
  ])('%j → its message', (error, expected) => {
    expect(updateErrorMessage(error)).toBe(expected);
  });
});
