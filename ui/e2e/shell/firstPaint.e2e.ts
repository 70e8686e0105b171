import type { Page } from 'playwright-core';
import { describe, expect, it } from 'vitest';
import { useServiceAndBrowser } from '../harness/suite';

/** The colour of one pixel of a PNG screenshot, decoded by the browser itself. */
async function pixel(page: Page, png: Buffer, x: number, y: number): Promise<[number, number, number]> {
  return page.evaluate(
    async ({ data, x, y }) => {
      const image = new Image();
      image.src = `data:image/png;base64,${data}`;
      await image.decode();
      const canvas = document.createElement('canvas');
      canvas.width = image.width;
      canvas.height = image.height;
      const context = canvas.getContext('2d');
      if (!context) throw new Error('no canvas');
      context.drawImage(image, 0, 0);
      const [r = 0, g = 0, b = 0] = context.getImageData(x, y, 1, 1).data;
      return [r, g, b] as [number, number, number];
    },
    { data: png.toString('base64'), x, y },
  );
}

describe('theme before the first paint', () => {
  const peers = useServiceAndBrowser();

  it('a stored dark theme with high contrast is on the first frame, before any module script has run', async () => {
    const context = await peers.chromium.browser.newContext({ viewport: { width: 800, height: 600 } });
    await context.addInitScript(() => {
      localStorage.setItem('treplinor.theme', 'dark');
      localStorage.setItem('treplinor.highContrast', '1');
    });
    const page = await context.newPage();
    // The application's scripts never arrive: what shows is what the entry document alone paints.
    await page.route('**/assets/*.js', () => new Promise(() => undefined));
    await page.goto(new URL('/dashboard', peers.service.url).toString(), { waitUntil: 'commit' });
    await page.locator('#splash').waitFor();
    await page.evaluate(() => new Promise((resolve) => requestAnimationFrame(() => requestAnimationFrame(resolve))));
    const shot = await page.screenshot();
    const [r, g, b] = await pixel(page, shot, 5, 5);
    expect(Math.max(r, g, b)).toBeLessThan(40);
    expect(await page.evaluate(() => ({ ...document.documentElement.dataset }))).toMatchObject({ theme: 'dark', contrast: 'high' });
    await context.close();
  });
});
