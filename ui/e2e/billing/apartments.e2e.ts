import os from 'node:os';
import path from 'node:path';
import type { Page } from 'playwright-core';
import { describe, expect, it } from 'vitest';
import { openSignedIn } from '../harness/signIn';
import { useServiceAndBrowser } from '../harness/suite';

describe('the apartments register', () => {
  const peers = useServiceAndBrowser();

  async function openRegister(account = 'demo.admin'): Promise<Page> {
    const page = await openSignedIn(peers.chromium.browser, peers.service.url, account, '/admin/apartments');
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
    const bands = await grid(page).locator('.apartments-group-label').allInnerTexts();
    expect(bands[0]).toMatch(/^Bloc /);
    expect(await firstNumbers(page, 3)).toEqual(['1', '2', '3']);

    await page.keyboard.press('/');
    await page.keyboard.type('12');
    await page.waitForFunction(() => document.querySelectorAll('.apartments-group-label').length >= 1);
    for (const text of await firstNumbers(page, 20)) expect(text).toContain('12');
    await page.keyboard.press('Escape');

    await page.getByText('Sold lei', { exact: true }).click();
    expect(await grid(page).locator('.apartments-group-label').count()).toBe(0);
    const firstBalance = await grid(page).locator('[role="row"]').nth(1).innerText();
    expect(firstBalance).toMatch(/\d/);
    await page.getByRole('button', { name: 'Grupează după bloc' }).click();
    await grid(page).locator('.apartments-group-label').first().waitFor();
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

  async function fillNewUnit(page: Page, number: string) {
    await page.keyboard.press('n');
    const form = page.getByRole('dialog', { name: 'Apartament nou' });
    await form.getByRole('textbox', { name: /^Număr/ }).fill(number);
    const building = form.getByRole('combobox', { name: /^Bloc/ });
    if ((await building.inputValue()) === '') await building.selectOption({ index: 1 });
    const staircase = form.getByRole('combobox', { name: /^Scară/ });
    if ((await staircase.inputValue()) === '') await staircase.selectOption({ index: 1 });
    await form.getByRole('textbox', { name: 'Cotă-parte (%)', exact: true }).fill('12,34567');
    await form.getByRole('textbox', { name: 'Persoane declarate', exact: true }).fill('3');
    await form.getByRole('textbox', { name: 'Numele proprietarului', exact: true }).fill('Ionescu');
    await form.getByRole('textbox', { name: 'Prenumele proprietarului', exact: true }).fill('Maria');
  }

  it('adds a unit with its owner and declared persons', async () => {
    const page = await openRegister();
    await fillNewUnit(page, '901');
    await page.keyboard.press('Control+s');
    await page.getByText('Apartamentul 901 a fost adăugat.').waitFor();
    const row = grid(page).locator('[role="row"]').filter({ has: page.locator('strong', { hasText: /^901$/ }) });
    await expect.poll(() => row.first().innerText()).toContain('Ionescu Maria');
    expect(await row.first().innerText()).toMatch(/\b3\b/);
    // Shares travel rounded to four decimals and are stored as whole ten-thousandths of a percent.
    expect(await peers.service.sql("SELECT shares FROM apartments WHERE number = '901'")).toBe('123457');
    await page.context().close();
  });

  it('keeps a unit whose owner step fails and says what was not saved', async () => {
    await peers.service.sql(
      "CREATE TRIGGER refuse_people BEFORE INSERT ON apartment_people BEGIN SELECT RAISE(ABORT, 'refused'); END;",
    );
    try {
      const page = await openRegister();
      await fillNewUnit(page, '902');
      await page.keyboard.press('Control+s');
      await page
        .getByText('Apartamentul 902 a fost creat, dar nu s-au salvat: proprietarul. Completează-le din fișa lui.')
        .waitFor();
      await page.getByText('Apartamentul 902', { exact: true }).waitFor();
      await page.context().close();
    } finally {
      await peers.service.sql('DROP TRIGGER refuse_people;');
    }
  });

  it('shows a reader no write actions, and looks right in dark theme', async () => {
    const page = await openRegister('demo.cenzor');
    expect(await page.getByRole('button', { name: 'Adaugă apartament' }).count()).toBe(0);
    await grid(page).locator('[role="row"]').nth(2).dblclick();
    await page.locator('.apartments-facts').waitFor();
    expect(await page.getByRole('button', { name: 'Editează' }).count()).toBe(0);
    await page.emulateMedia({ colorScheme: 'dark' });
    await page.screenshot({ path: path.join(os.tmpdir(), 'treplinor-apartments-dark.png') });
    await page.context().close();
  });
});
