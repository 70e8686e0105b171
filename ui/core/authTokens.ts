// Tokens arrive in addresses; anything outside these patterns was cut or tampered with on the way.
const LANDING_TOKEN = /^[A-Za-z0-9._~|-]{16,512}$/;
const RESET_TOKEN = /^[A-Za-z0-9._~|-]{16,256}$/;

export function isLandingToken(value: string | null | undefined): value is string {
  return typeof value === 'string' && LANDING_TOKEN.test(value);
}

export function isResetToken(value: string | null | undefined): value is string {
  return typeof value === 'string' && RESET_TOKEN.test(value);
}
