// PdfViewer in real Chromium on the test-only kit fixture page (see DataTable.e2e.ts), with PDFs generated here.
import { afterAll, beforeAll, describe, expect, it } from 'vitest';
import type { Page } from 'playwright-core';
import { PDFDocument, StandardFonts } from 'pdf-lib';
import { launchBrowser, type BrowserHandle } from '../harness/browser';
import { startKitFixtures, type KitFixtures } from '../../scripts/kit-fixtures.mjs';
import { openFixture } from './kitPage';

async function numberedPdf(pages: number): Promise<string> {
  const pdf = await PDFDocument.create();
  const font = await pdf.embedFont(StandardFonts.Helvetica);
  for (let n = 1; n <= pages; n++) {
    const page = pdf.addPage([595, 842]);
    page.drawText(`Pagina ${n}`, { x: 72, y: 760, size: 28, font });
  }
  return Buffer.from(await pdf.save()).toString('base64');
}

const drawnPages = (page: Page) =>
  page.$$eval('.pdf__page[data-drawn]', (pages) => pages.map((element) => Number((element as HTMLElement).dataset.page)));
const canvasCount = (page: Page) => page.locator('.pdf__page canvas').count();
const indicator = (page: Page) => page.locator('.pdf__page-indicator').textContent();
// The engine's first load and the opening of a long document take longer than a poll's default second.
const eventually = <T,>(read: () => Promise<T>) => expect.poll(read, { timeout: 15_000 });

describe('PdfViewer in Chromium', () => {
  let fixtures: KitFixtures;
  let chromium: BrowserHandle;
  let long: string;

  beforeAll(async () => {
    [fixtures, chromium, long] = await Promise.all([startKitFixtures(), launchBrowser(), numberedPdf(200)]);
  });
  afterAll(async () => {
    await chromium?.close();
    await fixtures?.close();
  });

  it('keeps only the pages near the view drawn while scrolling a 200-page document', async () => {
    const page = await openFixture(chromium.browser, fixtures.url, { view: 'pdf' }, { width: 700, height: 800 });
    const requests: string[] = [];
    page.on('request', (request) => requests.push(request.url()));
    await page.evaluate((bytes) => window.kitFixture.showPdf(bytes), long);

    await eventually(() => drawnPages(page)).toContain(1);
    expect(await indicator(page)).toBe('Pagina 1 din 200');
    expect(await page.getByRole('region', { name: 'Previzualizare lista-de-plata.pdf' }).count()).toBe(1);
    // Pages are about 870 px high at this width: the first three are within 900 px of the view.
    expect(await canvasCount(page)).toBeLessThanOrEqual(3);

    const scroller = page.getByRole('region');
    await scroller.evaluate((element) => (element.scrollTop = element.scrollHeight / 2));
    await eventually(() => drawnPages(page)).toContain(101);
    await eventually(() => canvasCount(page)).toBeLessThanOrEqual(5);
    expect(Math.min(...(await drawnPages(page)))).toBeGreaterThan(95);
    expect(await indicator(page)).toMatch(/^Pagina 10[01] din 200$/);
    // The engine and its worker come from the page's own origin.
    const origin = new URL(fixtures.url).origin;
    expect(requests.every((url) => url.startsWith(origin) || url.startsWith('blob:') || url.startsWith('data:'))).toBe(true);
  });

  it('zooms with the keys and keeps the page being read in view', async () => {
    const page = await openFixture(chromium.browser, fixtures.url, { view: 'pdf' }, { width: 700, height: 800 });
    await page.evaluate((bytes) => window.kitFixture.showPdf(bytes), long);
    await eventually(() => drawnPages(page)).toContain(1);
    const scroller = page.getByRole('region');
    // The middle of page 10.
    await scroller.evaluate((element) => {
      const pageTen = element.querySelector<HTMLElement>('[data-page="10"]');
      if (pageTen) element.scrollTop = pageTen.offsetTop + pageTen.offsetHeight / 2 - element.clientHeight / 3;
    });
    await eventually(() => indicator(page)).toBe('Pagina 10 din 200');
    const zoom = page.locator('.pdf__zoom');
    const percent = async () => Number((await zoom.textContent())?.replace('%', ''));
    const before = await percent();

    await scroller.click();
    await page.keyboard.press('Control+=');
    await eventually(percent).toBeGreaterThan(before);
    expect(Math.abs((await percent()) - before * 1.25)).toBeLessThanOrEqual(1);
    await eventually(() => indicator(page)).toBe('Pagina 10 din 200');
    await page.keyboard.press('Control+0');
    await eventually(percent).toBe(before);
    await page.keyboard.press('End');
    await eventually(() => indicator(page)).toBe('Pagina 200 din 200');
  });

  it('shows only the newest document when bytes change during an opening', async () => {
    const page = await openFixture(chromium.browser, fixtures.url, { view: 'pdf' });
    const short = await numberedPdf(3);
    await page.evaluate(([first, second]) => {
      window.kitFixture.showPdf(first);
      setTimeout(() => window.kitFixture.showPdf(second), 0);
    }, [long, short] as const);
    await eventually(() => indicator(page)).toBe('Pagina 1 din 3');
    await page.waitForTimeout(500);
    expect(await indicator(page)).toBe('Pagina 1 din 3');
    expect(await page.locator('.pdf__page').count()).toBe(3);
  });

  it('reports corrupt bytes and opens them again on retry', async () => {
    const page = await openFixture(chromium.browser, fixtures.url, { view: 'pdf' });
    // Every opening starts a worker of the engine: counting them shows that the retry really reopens.
    await page.evaluate(() => {
      const Original = window.Worker;
      const counter = window as unknown as { workersStarted: number };
      counter.workersStarted = 0;
      window.Worker = class extends Original {
        constructor(...args: ConstructorParameters<typeof Worker>) {
          super(...args);
          counter.workersStarted++;
        }
      };
    });
    const workers = () => page.evaluate(() => (window as unknown as { workersStarted: number }).workersStarted);
    const corrupt = Buffer.from('%PDF-1.7\nthis is not a PDF at all').toString('base64');
    await page.evaluate((bytes) => window.kitFixture.showPdf(bytes), corrupt);

    await eventually(() => page.getByText('Nu am putut afișa PDF-ul').count()).toBe(1);
    expect(await page.getByText('Documentul nu a putut fi desenat pe ecran. Încearcă din nou.').count()).toBe(1);
    expect(await indicator(page)).toBe('Pagina —');
    const opened = await workers();
    expect(opened).toBeGreaterThan(0);

    await page.getByRole('button', { name: 'Încearcă din nou' }).click();
    await eventually(workers).toBe(opened + 1);
    await eventually(() => page.getByText('Nu am putut afișa PDF-ul').count()).toBe(1);
  });
});
