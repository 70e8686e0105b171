// The association's logo loaded and redrawn in real Chromium, on the test-only payment-list fixture page.
import { afterAll, beforeAll, describe, expect, it } from 'vitest';
import type { Page } from 'playwright-core';
import { launchBrowser, type BrowserHandle } from '../harness/browser';
import { startKitFixtures, type KitFixtures } from '../../scripts/kit-fixtures.mjs';

describe('loadLogo in Chromium', () => {
  let fixtures: KitFixtures;
  let chromium: BrowserHandle;
  let page: Page;

  beforeAll(async () => {
    [fixtures, chromium] = await Promise.all([startKitFixtures(), launchBrowser()]);
    page = await chromium.browser.newPage();
    await page.goto(fixtures.url.replace(/kit\.html$/, 'pdf.html'));
    await page.waitForFunction(() => 'pdfFixture' in window);
  });
  afterAll(async () => {
    await chromium?.close();
    await fixtures?.close();
  });

  it('redraws PNG and JPEG logos as PNGs of at most 480 px, and the list carries them', async () => {
    const figures = await page.evaluate(async () => {
      const { imageUrl, renderWithLogo } = window.pdfFixture;
      return {
        png: await renderWithLogo(imageUrl(1200, 300, 'image/png')),
        jpeg: await renderWithLogo(imageUrl(200, 400, 'image/jpeg')),
        none: await renderWithLogo(''),
      };
    });
    expect(figures.png.logo).toEqual({ kind: 'png', width: 480, height: 120 });
    // Never enlarged.
    expect(figures.jpeg.logo).toEqual({ kind: 'png', width: 200, height: 400 });
    expect(figures.none.logo).toBeNull();
    expect(figures.png.list.bytes).toBeGreaterThan(figures.none.list.bytes);
  });

  it('gives no logo for an address that fails or bytes that are no image, and the list still renders', async () => {
    const figures = await page.evaluate(async () => {
      const { renderWithLogo } = window.pdfFixture;
      return Promise.all([renderWithLogo('http://127.0.0.1:9/sigla.png'), renderWithLogo('data:image/png;base64,AAAAAAAA'), renderWithLogo('/nu-exista.png')]);
    });
    for (const figure of figures) {
      expect(figure.logo).toBeNull();
      expect(figure.list.pages).toBe(1);
      expect(figure.list.rows).toBe(6);
    }
  });
});
