import { fieldMessages, serviceErrors } from './formErrorsFromService';

/** The service's messages for one field of a refused form (its "errors" object), to show beside that field. */
export function serviceFieldError(error: unknown, field: string): string | null {
  const messages = fieldMessages(serviceErrors(error)?.[field]);
  return messages.length === 0 ? null : messages.join(' ');
}
