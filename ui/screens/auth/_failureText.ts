import { ApiError } from '../../core/ApiError';
import { authErrorMessage } from '../../core/authErrorMessage';

/** The account forms' failure text: the service's words for its answers, a plain sentence for anything else. */
export function accountFailureText(error: unknown, fallback: string, otherwise: string): string {
  if (error instanceof ApiError) return authErrorMessage(error.status, error.body, fallback);
  return otherwise;
}
