import { isPlainObject } from './apiRequest';

export const TOO_MANY_ATTEMPTS_MESSAGE = 'Prea multe încercări. Așteaptă un minut și încearcă din nou.';
export const NO_CONNECTION_MESSAGE = 'Nu ne putem conecta la server. Verifică conexiunea și încearcă din nou.';
export const SERVER_PROBLEM_MESSAGE = 'Serverul are o problemă acum. Încearcă din nou peste câteva minute.';

function firstText(value: unknown): string | null {
  const candidate = Array.isArray(value) ? value[0] : value;
  if (typeof candidate === 'string') return candidate.trim() === '' ? null : candidate;
  return null;
}

/** The message the account forms show for a failed call. */
export function authErrorMessage(status: number, body: unknown, fallback: string): string {
  if (status === 429) return TOO_MANY_ATTEMPTS_MESSAGE;
  if (status === 0) return NO_CONNECTION_MESSAGE;
  if (status >= 500) return SERVER_PROBLEM_MESSAGE;
  if (isPlainObject(body)) {
    if (isPlainObject(body.errors)) {
      for (const value of Object.values(body.errors)) {
        const text = firstText(value);
        if (text) return text;
      }
    }
    const message = firstText(body.message);
    if (message) return message;
  }
  return fallback;
}
