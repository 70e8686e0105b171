/// <reference types="vite/client" />

interface ImportMetaEnv {
  /** The service's API base for the desktop build; a page served over http(s) uses its own origin. */
  readonly VITE_API_BASE?: string;
}

interface ImportMeta {
  readonly env: ImportMetaEnv;
}
