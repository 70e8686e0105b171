/// <reference types="vite/client" />

interface ImportMetaEnv {
  /** The association service's address (scheme, host and port); the UI calls it under "/api/v1". */
  readonly VITE_SERVICE_URL?: string;
  /** The maker's web site: browser sign-in and the policy pages. */
  readonly VITE_WEB_SITE_URL?: string;
  /** The web sign-in page; unset, the demo stand-in of the service the UI talks to. */
  readonly VITE_WEB_SIGN_IN_URL?: string;
  /** Domain of the service's demo accounts, for the demo sign-in link. */
  readonly VITE_DEMO_EMAIL_DOMAIN?: string;
}

interface ImportMeta {
  readonly env: ImportMetaEnv;
}
