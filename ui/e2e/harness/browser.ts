import { chromium, type Browser, type BrowserContext, type Page } from 'playwright-core';

const chromiumPath = process.env.CHROMIUM_PATH ?? '/usr/bin/chromium';

// Without the background-networking flags Chromium keeps trying to reach the network, which is closed here.
const chromiumArgs = [
  '--no-sandbox',
  '--disable-gpu',
  '--disable-quic',
  '--no-first-run',
  '--disable-background-networking',
  '--disable-component-update',
  '--disable-sync',
  '--lang=ro-RO',
];

// The context's locale reaches the page's scripts only; date and time fields are drawn in the browser's own
// language, which on Linux comes from LANGUAGE (and needs Chromium's Romanian resources installed). LANG stays
// C.UTF-8, present on every system: a locale that is not generated would leave Chromium in ASCII, and a download
// named with diacritics would arrive as "download".
const chromiumEnv: Record<string, string> = {
  ...Object.fromEntries(Object.entries(process.env).filter((entry): entry is [string, string] => entry[1] !== undefined)),
  LANG: 'C.UTF-8',
  LANGUAGE: 'ro_RO:ro',
};

export interface BrowserHandle {
  browser: Browser;
  close(): Promise<void>;
}

// Playwright gives every launch a fresh, temporary profile of its own.
export async function launchBrowser(): Promise<BrowserHandle> {
  const browser = await chromium.launch({ executablePath: chromiumPath, headless: true, args: chromiumArgs, env: chromiumEnv });
  return { browser, close: () => browser.close() };
}

export interface Viewport {
  width: number;
  height: number;
}

/** A signed-in session as the service's sign-in answers it. */
export interface ServiceSession {
  token: string;
  user: unknown;
}

export interface AppContextOptions {
  viewport?: Viewport;
  /** Starts signed in with this session instead of at the sign-in form. */
  session?: ServiceSession;
}

/**
 * A browser context whose pages talk to the test's own service. The UI's default address is the build setting
 * (the local service on its usual port), so the first page of the context stores the service's address, as a
 * user would at sign-in, and the session when one is given; later pages keep whatever the UI made of them.
 */
export async function newAppContext(browser: Browser, serviceUrl: string, options: AppContextOptions = {}): Promise<BrowserContext> {
  const context = await browser.newContext({ viewport: options.viewport ?? { width: 1440, height: 900 }, locale: 'ro-RO' });
  const seed = { apiBase: `${new URL(serviceUrl).origin}/api/v1`, session: options.session ?? null };
  await context.addInitScript((values: typeof seed) => {
    if (localStorage.getItem('treplinor.storageVersion') !== null) return;
    localStorage.setItem('treplinor.storageVersion', '3');
    localStorage.setItem('treplinor.apiBase', values.apiBase);
    if (values.session) {
      localStorage.setItem('treplinor.token', values.session.token);
      localStorage.setItem('treplinor.user', JSON.stringify(values.session.user));
    }
  }, seed);
  return context;
}

/** Opens a page and waits until the application has mounted. */
export async function openPage(context: BrowserContext, url: string): Promise<Page> {
  const page = await context.newPage();
  await page.goto(url);
  await page.waitForFunction(() => document.documentElement.dataset.mounted === '1');
  return page;
}

/** Opens a page of the UI, signed out, and waits until the application has mounted. */
export async function openApp(browser: Browser, baseUrl: string, route = '/', viewport?: Viewport): Promise<Page> {
  const context = await newAppContext(browser, baseUrl, viewport ? { viewport } : {});
  return openPage(context, new URL(route, baseUrl).toString());
}
