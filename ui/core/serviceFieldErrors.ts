import { ApiError } from './ApiError';
import { isPlainObject } from './apiRequest';

/** The service's message for one field of a refused form (its "errors" object), to show beside that field. */
export function serviceFieldError(error: unknown, field: string): string | null {
  if (!(error instanceof ApiError) || !isPlainObject(error.body) || !isPlainObject(error.body.errors)) return null;
  const value = error.body.errors[field];
  const text = Array.isArray(value) ? value[0] : value;
  return typeof text === 'string' && text.trim() !== '' ? text : null;
}
