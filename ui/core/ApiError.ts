/** The one error type of failed service calls; `message` is shown to the user as is. */
export class ApiError extends Error {
  /** The answer's status; 0 when no answer came or the file was empty. */
  readonly status: number;
  /** The parsed error body, the raw text when it was not JSON, or the underlying network error. */
  readonly body?: unknown;

  constructor(message: string, status: number, body?: unknown) {
    super(message);
    this.name = 'ApiError';
    this.status = status;
    if (body !== undefined) this.body = body;
  }
}
