const HOST_TOKEN = 'TreplinorDesktop/';

/** Whether the page runs inside the desktop program, which adds its token to the user agent. */
export function isDesktopHost(userAgent: string = typeof navigator === 'undefined' ? '' : navigator.userAgent): boolean {
  return userAgent.includes(HOST_TOKEN);
}
