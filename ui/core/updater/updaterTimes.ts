/** When the background update check runs, and how long a postponement lasts (milliseconds). */
export const FIRST_CHECK_DELAY_MS = 8000;
export const PERIODIC_CHECK_MS = 360 * 60 * 1000;
export const FOCUS_CHECK_AFTER_MS = 3600 * 1000;
export const POSTPONE_MS = 1440 * 60 * 1000;
export const CHECK_TIMEOUT_MS = 20000;
