import { ApiError } from './ApiError';
import { isPlainObject } from './apiRequest';
import { DEFAULT_ERROR_FALLBACK } from './errorMessage';

/** Every non-empty message the service gave for one field, in its order. */
export function fieldMessages(value: unknown): string[] {
  const list = Array.isArray(value) ? value : [value];
  return list.filter((text): text is string => typeof text === 'string' && text.trim() !== '');
}

/** The service's `errors` object of a refused form, or null when the answer has none. */
export function serviceErrors(error: unknown): Record<string, unknown> | null {
  if (!(error instanceof ApiError) || !isPlainObject(error.body) || !isPlainObject(error.body.errors)) return null;
  return error.body.errors;
}

/**
 * A refused save spread over a form: every message of each mapped service field goes beside its form field
 * (one already holding a message keeps it); the messages of unmapped fields, or else the error's own message
 * when nothing was placed, become the form-level error under "form".
 */
export function formErrorsFromService<F extends string>(
  error: unknown,
  fieldMap: Readonly<Record<string, F>>,
  current: Partial<Record<F | 'form', string>> = {},
): Partial<Record<F | 'form', string>> {
  const result: Partial<Record<F | 'form', string>> = { ...current };
  if (!(error instanceof ApiError)) {
    result.form = error instanceof Error && error.message ? error.message : DEFAULT_ERROR_FALLBACK;
    return result;
  }
  let placed = false;
  const unmapped: string[] = [];
  for (const [field, value] of Object.entries(serviceErrors(error) ?? {})) {
    const messages = fieldMessages(value);
    if (messages.length === 0) continue;
    const target = fieldMap[field];
    if (target === undefined) {
      unmapped.push(...messages);
      continue;
    }
    placed = true;
    result[target] ??= messages.join(' ');
  }
  if (unmapped.length > 0) result.form = unmapped.join(' ');
  else if (!placed) result.form = error.message || DEFAULT_ERROR_FALLBACK;
  return result;
}
