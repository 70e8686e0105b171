export const DEFAULT_ERROR_FALLBACK = 'Ceva n-a mers. Încearcă din nou.';

/** The text to show the user for any thrown value. */
export function errorMessage(error: unknown, fallback: string = DEFAULT_ERROR_FALLBACK): string {
  if (typeof error === 'string') return error.length > 0 ? error : fallback;
  if (error !== null && typeof error === 'object' && 'message' in error) {
    const message = (error as { message: unknown }).message;
    if (typeof message === 'string' && message.length > 0) return message;
  }
  return fallback;
}
