// Tokens arrive in addresses; anything outside these patterns was cut or tampered with on the way.
const LANDING_TOKEN = /^[A-Za-z0-9._~|-]{16,512}$/;
const RESET_TOKEN = /^[A-Za-z0-9._~|-]{16,256}$/;

export function isLandingToken(value: string | null | undefined): value is string {
  return typeof value === 'string' && LANDING_TOKEN.test(value);
}

export function isResetToken(value: string | null | undefined): value is string {
  return typeof value === 'string' && RESET_TOKEN.test(value);
}

/** The landing routes' token: the fragment's when it has the expected shape, else the query's as it is. */
export function landingToken(hash: string, search: string): string | null {
  const fromFragment = new URLSearchParams(hash.replace(/^#/, '')).get('token');
  if (isLandingToken(fromFragment)) return fromFragment;
  const fromQuery = new URLSearchParams(search).get('token');
  return fromQuery === null || fromQuery === '' ? null : fromQuery;
}
