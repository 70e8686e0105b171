import { ApiError } from './ApiError';
import { isPlainObject } from './apiRequest';
import { DEFAULT_ERROR_FALLBACK } from './errorMessage';

function firstMessage(value: unknown): string | null {
  const text = Array.isArray(value) ? value[0] : value;
  return typeof text === 'string' && text.trim() !== '' ? text : null;
}

/**
 * A refused save spread over a form: the first message of each mapped service field goes beside its form
 * field (one already holding a message keeps it); the first unmapped message, or else the error's own
 * message when nothing was placed, becomes the form-level error under "form".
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
  const errors = isPlainObject(error.body) && isPlainObject(error.body.errors) ? error.body.errors : null;
  let placed = false;
  let unmapped: string | null = null;
  for (const [field, value] of Object.entries(errors ?? {})) {
    const message = firstMessage(value);
    if (message === null) continue;
    const target = fieldMap[field];
    if (target === undefined) {
      unmapped ??= message;
      continue;
    }
    placed = true;
    result[target] ??= message;
  }
  if (unmapped !== null) result.form = unmapped;
  else if (!placed) result.form = error.message || DEFAULT_ERROR_FALLBACK;
  return result;
}
