import { chromium, type Browser, type Page } from 'playwright-core';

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
];

export interface BrowserHandle {
  browser: Browser;
  close(): Promise<void>;
}

// Playwright gives every launch a fresh, temporary profile of its own.
export async function launchBrowser(): Promise<BrowserHandle> {
  const browser = await chromium.launch({ executablePath: chromiumPath, headless: true, args: chromiumArgs });
  return { browser, close: () => browser.close() };
}

/** Opens a page of the UI and waits until the application has mounted. */
export async function openApp(browser: Browser, baseUrl: string, route = '/', viewport = { width: 1440, height: 900 }): Promise<Page> {
  const context = await browser.newContext({ viewport, locale: 'ro-RO' });
  const page = await context.newPage();
  await page.goto(new URL(route, baseUrl).toString());
  await page.waitForFunction(() => document.documentElement.dataset.mounted === '1');
  return page;
}
