import { apiOrigin } from './apiBase';
import { SessionStore } from './SessionStore';

// Deployment settings with the production values as defaults.
const WEB_SITE_URL: string = (import.meta.env.VITE_WEB_SITE_URL || 'https://treplinor.ro').replace(/\/+$/, '');
const DEMO_EMAIL_DOMAIN: string = import.meta.env.VITE_DEMO_EMAIL_DOMAIN || 'treplinor.ro';
const WEB_SIGN_IN_URL: string = (import.meta.env.VITE_WEB_SIGN_IN_URL ?? '').trim();
const WEB_SIGN_IN_PATH = '/desktop/auth/google';

/**
 * The web sign-in page that hands the session back to the desktop program: the build setting when one is given (a
 * release names the maker's site), else the demo stand-in of the association service this UI talks to.
 */
export function webSignInUrl(): string {
  if (WEB_SIGN_IN_URL !== '') return WEB_SIGN_IN_URL;
  return apiOrigin(SessionStore.base) + WEB_SIGN_IN_PATH;
}

/** The same page when the UI runs in a browser: it returns to the landing route instead of the program. */
export function webSignInBrowserUrl(): string {
  return `${webSignInUrl()}?return=web`;
}

export const privacyPolicyUrl = `${WEB_SITE_URL}/politica-de-confidentialitate`;
export const gdprPolicyUrl = `${WEB_SITE_URL}/politica-gdpr`;

function escapeRegExp(text: string): string {
  return text.replace(/[.*+?^${}()|[\]\\]/g, '\\$&');
}

const DEMO_EMAIL = new RegExp(`^demo\\.[a-z]+@${escapeRegExp(DEMO_EMAIL_DOMAIN)}$`);

/** Only the service's own demo accounts may be signed into from a link. */
export function isDemoEmail(email: string): boolean {
  return DEMO_EMAIL.test(email);
}
