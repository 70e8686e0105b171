/** The UI's own version; the desktop program ships with the same number. */
export const APP_VERSION = '1.0.8';
