/// <reference types="vite/client" />

interface ImportMetaEnv {
  /** The service's API base for the desktop build; a page served over http(s) uses its own origin. */
  readonly VITE_API_BASE?: string;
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
