import type { Browser, Page } from 'playwright-core';

/** Opens the kit fixture page with the given view and options, and waits for its first frame. */
export async function openFixture(
  browser: Browser,
  fixtureUrl: string,
  params: Record<string, string | number>,
  viewport = { width: 1200, height: 800 },
): Promise<Page> {
  const context = await browser.newContext({ viewport, locale: 'ro-RO' });
  const page = await context.newPage();
  const url = new URL(fixtureUrl);
  for (const [key, value] of Object.entries(params)) url.searchParams.set(key, String(value));
  url.searchParams.set('defer', '1');
  await page.goto(url.toString());
  await page.waitForFunction(() => 'kitFixture' in window);
  await page.evaluate(() => window.kitFixture.mount());
  return page;
}

/** The events the fixture logged, of one type. */
export function logged(page: Page, type: string): Promise<unknown[]> {
  return page.evaluate((kind) => window.kitFixture.log.filter((event) => event.type === kind).map((event) => event.detail), type);
}
