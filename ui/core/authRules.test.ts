import { describe, expect, it } from 'vitest';
import { authErrorMessage, NO_CONNECTION_MESSAGE, SERVER_PROBLEM_MESSAGE, TOO_MANY_ATTEMPTS_MESSAGE } from './authErrorMessage';
import { isLandingToken, isResetToken, landingToken } from './authTokens';
import { codeDigits, validateCode, validateEmail, validatePasswordForm } from './authValidation';
import { isDemoEmail } from './webSite';

const FALLBACK = 'Nu am putut.';

describe('authErrorMessage', () => {
  it.each<[string, number, unknown, string]>([
    ['429 is about waiting, whatever the body', 429, { message: 'Throttled' }, TOO_MANY_ATTEMPTS_MESSAGE],
    ['no answer at all', 0, undefined, NO_CONNECTION_MESSAGE],
    ['server faults', 503, { message: 'db down' }, SERVER_PROBLEM_MESSAGE],
    ['first field error, first entry of its list', 422, { message: 'Date invalide', errors: { email: ['Prea lung', 'Altul'], password: ['x'] } }, 'Prea lung'],
    ['empty field errors are skipped', 422, { errors: { email: [''], code: 'Cod greșit' } }, 'Cod greșit'],
    ['the message when no field error has text', 401, { message: 'E-mailul sau parola nu sunt corecte.', errors: {} }, 'E-mailul sau parola nu sunt corecte.'],
    ['the fallback for an empty body', 400, null, FALLBACK],
    ['the fallback for a text body', 404, 'Not found', FALLBACK],
    ['the fallback for a blank message', 422, { message: '  ' }, FALLBACK],
  ])('%s', (_case, status, body, expected) => {
    expect(authErrorMessage(status, body, FALLBACK)).toBe(expected);
  });
});

describe('form rules', () => {
  it.each([
    ['', 'Introdu adresa de e-mail.'],
    ['   ', 'Introdu adresa de e-mail.'],
    ['ana', 'Adresa de e-mail nu este validă.'],
    ['ana@exemplu', 'Adresa de e-mail nu este validă.'],
    ['ana maria@exemplu.ro', 'Adresa de e-mail nu este validă.'],
    ['ana@@exemplu.ro', 'Adresa de e-mail nu este validă.'],
    ['ana@ex@emplu.ro', 'Adresa de e-mail nu este validă.'],
    [`${'a'.repeat(250)}@ex.ro`, 'Adresa de e-mail nu este validă.'],
    [' ana@exemplu.ro ', null],
  ])('e-mail %j → %j', (value, message) => {
    expect(validateEmail(value)).toBe(message);
  });

  it.each([
    ['', 'x', 'Parola este obligatorie.', null],
    ['1234567', '1234567', 'Parola trebuie să aibă cel puțin 8 caractere.', null],
    ['12345678', '', null, 'Confirmă parola.'],
    ['12345678', '12345679', null, 'Parolele nu coincid.'],
    ['12345678', '12345678', null, null],
  ])('new password %j with confirmation %j', (password, confirmation, passwordMessage, confirmationMessage) => {
    expect(validatePasswordForm('ana@exemplu.ro', password, confirmation)).toEqual({
      email: null,
      password: passwordMessage,
      confirmation: confirmationMessage,
    });
  });

  it.each([
    ['12 34 56', '123456', null],
    ['1234567', '123456', null],
    ['12-34', '1234', 'Codul are 6 cifre.'],
    ['abc', '', 'Introdu codul primit pe e-mail.'],
  ])('code typed %j keeps %j', (typed, kept, message) => {
    expect(codeDigits(typed)).toBe(kept);
    expect(validateCode(codeDigits(typed))).toBe(message);
  });
});

describe('tokens and links from addresses', () => {
  const of = (length: number, char = 'a') => char.repeat(length);
  it.each([
    [of(15), false, false],
    [of(16), true, true],
    [of(256), true, true],
    [of(257), true, false],
    [of(512), true, false],
    [of(513), false, false],
    ['Ab0._~|-Ab0._~|-', true, true],
    [`${of(16)} `, false, false],
    [`${of(16)}+`, false, false],
    [`${of(16)}%2F`, false, false],
  ])('%j: landing %s, reset %s', (token, landing, reset) => {
    expect(isLandingToken(token)).toBe(landing);
    expect(isResetToken(token)).toBe(reset);
  });

  it.each([
    ['demo.admin@treplinor.ro', true],
    ['demo.locatar@treplinor.ro', true],
    ['demo.Admin@treplinor.ro', false],
    ['demo.admin2@treplinor.ro', false],
    ['demo.admin@treplinorXro', false],
    ['ana@treplinor.ro', false],
    ['demo.admin@treplinor.ro.evil.com', false],
  ])('demo sign-in accepts %j: %s', (email, expected) => {
    expect(isDemoEmail(email)).toBe(expected);
  });
});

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
