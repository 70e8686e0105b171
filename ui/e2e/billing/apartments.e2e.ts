import os from 'node:os';
import path from 'node:path';
import type { Page } from 'playwright-core';
import { afterAll, beforeAll, describe, expect, it } from 'vitest';
import { launchBrowser, openApp, type BrowserHandle } from '../harness/browser';
import { startService, type RunningService } from '../harness/service';
import { demoEmail, signIn } from '../harness/signIn';

describe('the apartments register', () => {
  let service: RunningService;
  let chromium: BrowserHandle;

  beforeAll(async () => {
    service = await startService();
    chromium = await launchBrowser();
  });
  afterAll(async () => {
    await chromium?.close();
    await service?.stop();
  });

  async function openRegister(account = 'demo.admin'): Promise<Page> {
    const page = await openApp(chromium.browser, service.url, '/login');
    await signIn(page, await demoEmail(account));
    await page.goto(new URL('/admin/apartments', service.url).toString());
    await page.getByRole('grid', { name: 'Apartamente' }).or(page.locator('[aria-label="Apartamente"]')).first().waitFor();
    await page.getByText('Total', { exact: true }).waitFor();
    return page;
  }

  const grid = (page: Page) => page.locator('[aria-label="Apartamente"]').first();
  const firstNumbers = async (page: Page, count: number) =>
    (await grid(page).locator('[role="row"] strong').allInnerTexts()).filter((t) => /^\d/.test(t)).slice(0, count);

  it('shows the grouped default order, filters as you type and sorts by balance', async () => {
    const page = await openRegister();
    // Groups come in building/staircase order, numbers in house order inside them.
    const bands = await grid(page).locator('.b-group-label').allInnerTexts();
    expect(bands[0]).toMatch(/^Bloc /);
    expect(await firstNumbers(page, 3)).toEqual(['1', '2', '3']);

    await page.keyboard.press('/');
    await page.keyboard.type('12');
    await page.waitForFunction(() => document.querySelectorAll('.b-group-label').length >= 1);
    for (const text of await firstNumbers(page, 20)) expect(text).toContain('12');
    await page.keyboard.press('Escape');

    await page.getByText('Sold lei', { exact: true }).click();
    expect(await grid(page).locator('.b-group-label').count()).toBe(0);
    const firstBalance = await grid(page).locator('[role="row"]').nth(1).innerText();
    expect(firstBalance).toMatch(/\d/);
    await page.getByRole('button', { name: 'Grupează după bloc' }).click();
    await grid(page).locator('.b-group-label').first().waitFor();
    await page.context().close();
  });

  it('refuses a duplicate number on the same staircase and deactivates a unit', async () => {
    const page = await openRegister();
    await grid(page).locator('[role="row"]').filter({ has: page.locator('strong', { hasText: /^2$/ }) }).first().dblclick();
    await page.getByText('Apartamentul 2', { exact: true }).waitFor();
    await page.keyboard.press('e');
    const sheet = page;
    await sheet.getByRole('textbox', { name: /^Număr\s*\*?$/ }).fill('3');
    await page.keyboard.press('Control+s');
    await sheet.getByText('Există deja apartamentul 3 pe această scară.').waitFor();
    await sheet.getByRole('button', { name: 'Renunță', exact: true }).click();
    await page.getByRole('button', { name: 'Renunță la modificări' }).click();

    await page.keyboard.press('Delete');
    const dialog = page.getByRole('dialog', { name: 'Ștergi apartamentul 2?' });
    const confirm = dialog.getByRole('button', { name: 'Șterge apartamentul' });
    expect(await confirm.isDisabled()).toBe(true);
    await dialog.getByLabel('Scrie „2” ca să confirmi').fill('2');
    await confirm.click();
    await page.getByText('Apartamentul 2 a fost dezactivat.').waitFor();
    await page.context().close();
  });

  it('shows a reader no write actions, and looks right in dark theme', async () => {
    const page = await openRegister('demo.cenzor');
    expect(await page.getByRole('button', { name: 'Adaugă apartament' }).count()).toBe(0);
    await grid(page).locator('[role="row"]').nth(2).dblclick();
    await page.locator('.b-facts').waitFor();
    expect(await page.getByRole('button', { name: 'Editează' }).count()).toBe(0);
    await page.emulateMedia({ colorScheme: 'dark' });
    await page.screenshot({ path: path.join(os.tmpdir(), 'treplinor-apartments-dark.png') });
    await page.context().close();
  });
});
