// DataTable in real Chromium, mounted alone on the test-only kit fixture page (built by
// vite.fixtures.config.ts and served by scripts/kit-fixtures.mjs; no service is needed).
import { afterAll, beforeAll, describe, expect, it } from 'vitest';
import type { Page } from 'playwright-core';
import { launchBrowser, type BrowserHandle } from '../harness/browser';
import { startKitFixtures, type KitFixtures } from '../../scripts/kit-fixtures.mjs';
import { logged, openFixture } from './kitPage';

const bodyRows = (page: Page) => page.locator('[role="row"][data-index]');
const rowIndexes = (page: Page) =>
  page.$$eval('[role="row"][data-index]', (rows) => rows.map((row) => Number((row as HTMLElement).dataset.index)));
const firstCells = (page: Page, column: number, count: number) =>
  page.$$eval(
    '[role="row"][data-index]',
    (rows, [col, n]) =>
      rows
        .map((row) => row as HTMLElement)
        .sort((a, b) => Number(a.dataset.index) - Number(b.dataset.index))
        .slice(0, n)
        .map((row) => row.querySelectorAll('[role="gridcell"]')[col]?.textContent ?? ''),
    [column, count] as const,
  );

describe('DataTable in Chromium', () => {
  let fixtures: KitFixtures;
  let chromium: BrowserHandle;

  beforeAll(async () => {
    fixtures = await startKitFixtures();
    chromium = await launchBrowser();
  });
  afterAll(async () => {
    await chromium?.close();
    await fixtures?.close();
  });

  it('draws only the rows in view of 10 000, also after scrolling to the end', async () => {
    const page = await openFixture(chromium.browser, fixtures.url, { view: 'table', rows: 10_000 });
    const grid = page.getByRole('grid', { name: 'Apartamente' });
    expect(await grid.getAttribute('aria-rowcount')).toBe('10001');
    // 800 px: 21 rows of 36 px under the 38 px header, plus 8 overscan rows below.
    const drawn = await bodyRows(page).count();
    expect(drawn).toBeGreaterThan(20);
    expect(drawn).toBeLessThan(40);

    await grid.evaluate((element) => (element.scrollTop = element.scrollHeight));
    await expect.poll(async () => Math.max(...(await rowIndexes(page)))).toBe(9999);
    expect(await page.locator('[aria-rowindex="10001"]').textContent()).toContain('Ap. 10000');
    expect(await bodyRows(page).count()).toBeLessThan(40);
  });

  it('sorts by a header click: ascending, descending, then the given order again', async () => {
    const page = await openFixture(chromium.browser, fixtures.url, { view: 'table', rows: 50 });
    const header = page.getByRole('columnheader', { name: /Proprietar/ });
    const owners = () => firstCells(page, 1, 3);
    expect(await header.getAttribute('aria-sort')).toBe('none');

    await header.getByRole('button').click();
    expect(await header.getAttribute('aria-sort')).toBe('ascending');
    expect(await owners()).toEqual(['Ăvram Elena 1', 'Ăvram Elena 2', 'Ăvram Elena 3']);

    // The empty part of the header cell sorts as well as its text, up to the cell's edges.
    const box = await header.boundingBox();
    if (!box) throw new Error('the header is not drawn');
    await header.click({ position: { x: box.width - 3, y: box.height / 2 } });
    expect(await header.getAttribute('aria-sort')).toBe('descending');
    expect(await owners()).toEqual(['Țurcanu Mihai 6', 'Țurcanu Mihai 5', 'Țurcanu Mihai 4']);

    await header.click({ position: { x: 3, y: box.height / 2 } });
    expect(await header.getAttribute('aria-sort')).toBe('none');
    expect(await firstCells(page, 0, 3)).toEqual(['Ap. 1', 'Ap. 2', 'Ap. 3']);
  });

  it('moves the cursor with the keys, selects with Space and Ctrl+A, opens with Enter', async () => {
    const page = await openFixture(chromium.browser, fixtures.url, { view: 'table', rows: 10_000, selectable: 1 });
    const grid = page.getByRole('grid');
    const cursorRow = () => page.locator('.is-cursor').getAttribute('data-index');

    await page.locator('[role="row"][data-index="1"] [role="gridcell"]').nth(2).click();
    expect(await grid.evaluate((element) => element === document.activeElement)).toBe(true);
    expect(await logged(page, 'click')).toEqual([2]);

    await page.keyboard.press('ArrowDown');
    await page.keyboard.press('ArrowDown');
    expect(await cursorRow()).toBe('3');
    expect(await grid.getAttribute('aria-activedescendant')).toBe(await page.locator('.is-cursor').getAttribute('id'));

    await page.keyboard.press('PageDown');
    expect(Number(await cursorRow())).toBeGreaterThan(15);

    await page.keyboard.press('End');
    await expect.poll(cursorRow).toBe('9999');
    await page.keyboard.press('Home');
    await expect.poll(cursorRow).toBe('0');
    expect((await logged(page, 'cursor')).at(-1)).toEqual([1, 0]);

    await page.keyboard.press('Space');
    expect(await page.locator('[data-index="0"]').getAttribute('aria-selected')).toBe('true');
    await page.keyboard.press('Enter');
    expect(await logged(page, 'open')).toEqual([1]);

    await page.keyboard.press('Control+a');
    expect(((await logged(page, 'selection')).at(-1) as number[]).length).toBe(10_000);
    await expect.poll(() => page.getByRole('checkbox', { name: 'Deselectează tot' }).isChecked()).toBe(true);
    await page.keyboard.press('Control+a');
    expect((await logged(page, 'selection')).at(-1)).toEqual([]);

    await page.getByRole('checkbox', { name: 'Selectează rândul 2', exact: true }).check();
    expect((await logged(page, 'selection')).at(-1)).toEqual([2]);
    // The check box's click belongs to it, not to the row.
    expect(await logged(page, 'click')).toEqual([2]);
  });

  it('asks for more rows once the drawn rows reach 40 from the end', async () => {
    const page = await openFixture(chromium.browser, fixtures.url, { view: 'table', rows: 1000, pages: 1 });
    expect(await logged(page, 'nearEnd')).toEqual([]);
    await page.evaluate(() => window.kitFixture.table?.scrollToIndex(930, 'start'));
    await page.waitForTimeout(100);
    // Rows up to 930 + 21 in view + 8 overscan = 959 are drawn: not yet.
    expect(await logged(page, 'nearEnd')).toEqual([]);
    await page.evaluate(() => window.kitFixture.table?.scrollToIndex(960, 'start'));
    await expect.poll(() => logged(page, 'nearEnd')).toEqual([1000]);
    // The next page arrived: the table has 1 200 rows now and asks again only near their end.
    await expect.poll(() => page.getByRole('grid').getAttribute('aria-rowcount')).toBe('1201');
    expect(await logged(page, 'nearEnd')).toEqual([1000]);
  });

  it('on a narrow window hides the least important columns into the secondary line, widths filling the row', async () => {
    const page = await openFixture(chromium.browser, fixtures.url, { view: 'table', rows: 100, secondary: 1 }, { width: 560, height: 600 });
    const hidden = (await logged(page, 'hidden')).at(-1) as string[];
    expect(hidden).toContain('active');
    expect(hidden).not.toContain('apartment');
    expect(hidden).not.toContain('owner');

    const headerWidths = await page.$$eval('[aria-rowindex="1"] > *', (cells) => cells.map((cell) => cell.getBoundingClientRect().width));
    const clientWidth = await page.getByRole('grid').evaluate((element) => element.clientWidth);
    expect(Math.round(headerWidths.reduce((a, b) => a + b, 0))).toBe(clientWidth);

    const secondary = await page.locator('[data-index="0"] .table__secondary').textContent();
    expect(secondary).toContain('Activ');
    const rowHeight = await page.locator('[data-index="0"]').evaluate((row) => row.getBoundingClientRect().height);
    expect(rowHeight).toBe(36 + 18);
  });
});
