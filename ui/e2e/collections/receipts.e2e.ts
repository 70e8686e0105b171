import type { Page } from 'playwright-core';
import { describe, expect, it } from 'vitest';
import { openSignedIn } from '../harness/signIn';
import { useServiceAndBrowser } from '../harness/suite';

describe('the receipts screen', () => {
  const peers = useServiceAndBrowser();

  const grid = (page: Page) => page.getByRole('grid', { name: 'Chitanțe' });
  const bodyRows = (page: Page) => grid(page).locator('[role="row"].table__row--body');

  async function open(): Promise<Page> {
    const page = await openSignedIn(peers.chromium.browser, peers.service.url, 'demo.presedinte', '/finance/receipts');
    // The demo's receipts are dated today: show this month.
    const today = new Date();
    await page.getByRole('combobox', { name: 'An' }).selectOption(String(today.getFullYear()));
    await page.getByRole('combobox', { name: 'Lună' }).selectOption(String(today.getMonth() + 1));
    await bodyRows(page).first().waitFor();
    return page;
  }

  it('collects a payment from the keyboard, lists it and stores it, then cancels it with a reason', async () => {
    const before = Number(await peers.service.sql("SELECT COUNT(*) FROM receipts WHERE status = 'issued'"));
    const apartment = (await peers.service.sql('SELECT number FROM apartments ORDER BY id DESC LIMIT 1')).trim();
    const page = await open();
    await page.getByText(String(before), { exact: true }).first().waitFor();

    await page.keyboard.press('n');
    const dialog = page.getByRole('dialog', { name: 'Încasează plată' });
    await dialog.getByRole('combobox', { name: 'Apartament' }).waitFor();
    await page.keyboard.type(apartment);
    await dialog.getByRole('listbox', { name: 'Apartamente' }).getByRole('option').first().waitFor();
    await page.keyboard.press('Enter');
    await dialog.getByText(/^Are de plată/).waitFor();
    await dialog.getByText('se verifică datoria…').waitFor({ state: 'detached' });
    await dialog.getByRole('textbox', { name: /^Total încasat/ }).fill('123,45');
    await dialog.getByRole('textbox', { name: /^Plătitor/ }).fill('Plătitor Test');
    await page.keyboard.press('Enter');
    await page.getByText(/^Chitanța .+ a fost emisă$/).first().waitFor();
    const issued = page.getByRole('dialog', { name: 'Chitanța a fost emisă' });
    // A service without the receipt PDF answers 404: a clear message, and the dialog stays usable.
    await issued.getByRole('button', { name: 'Descarcă PDF' }).click();
    await page.getByText(/^(PDF salvat|Nu am putut descărca chitanța)$/).waitFor();
    await issued.getByRole('button', { name: 'Gata' }).click();

    const stored = (await peers.service.sql("SELECT receipt_number || '|' || amount || '|' || payer_name FROM receipts ORDER BY id DESC LIMIT 1")).trim();
    const [number, amount, payer] = stored.split('|');
    expect([amount, payer]).toEqual(['12345', 'Plătitor Test']);
    const row = bodyRows(page).filter({ hasText: 'Plătitor Test' });
    await row.waitFor();
    expect(await row.innerText()).toContain('123,45');

    await row.click();
    const panel = page.getByRole('dialog', { name: `Chitanța ${number}` });
    await panel.getByRole('button', { name: 'Anulează chitanța' }).click();
    const ask = page.getByRole('alertdialog', { name: 'Anulezi chitanța?' });
    await ask.getByRole('textbox', { name: /Motiv/ }).fill('Greșeală de sumă');
    await ask.getByRole('button', { name: 'Anulează chitanța' }).click();
    await page.getByText(`Chitanța ${number} a fost anulată`).waitFor();
    await panel.getByText(/Anulată la .* · Greșeală de sumă/).waitFor();
    expect((await peers.service.sql(`SELECT status || '|' || cancelled_reason FROM receipts WHERE receipt_number = '${number}'`)).trim()).toBe('cancelled|Greșeală de sumă');
    await page.context().close();
  });

  it('issues the fund on its own receipt beside the maintenance one, in one collection', async () => {
    const apartment = (await peers.service.sql('SELECT number FROM apartments ORDER BY id DESC LIMIT 1')).trim();
    const page = await open();
    await page.keyboard.press('n');
    const dialog = page.getByRole('dialog', { name: 'Încasează plată' });
    await dialog.getByRole('combobox', { name: 'Apartament' }).waitFor();
    await page.keyboard.type(apartment);
    await dialog.getByRole('listbox', { name: 'Apartamente' }).getByRole('option').first().waitFor();
    await page.keyboard.press('Enter');
    await dialog.getByText('se verifică datoria…').waitFor({ state: 'detached' });
    await dialog.getByRole('textbox', { name: /^Plătitor/ }).fill('Plătitor Două Chitanțe');
    await dialog.getByRole('textbox', { name: 'Întreținere' }).fill('40,00');
    await dialog.getByRole('textbox', { name: 'Fond de reparații' }).fill('15,50');
    await dialog.getByRole('button', { name: /^Emite/ }).click();

    const issued = page.getByRole('dialog', { name: 'Chitanțele au fost emise' });
    await issued.getByText('Fond de reparații · chitanță separată').waitFor();
    await issued.getByRole('button', { name: 'Gata' }).click();
    const stored = (await peers.service.sql("SELECT amount FROM receipts WHERE payer_name = 'Plătitor Două Chitanțe' ORDER BY amount")).trim().split('\n');
    expect(stored).toEqual(['1550', '4000']);
    await page.context().close();
  });

  it('opens the collection from its menu entry and asks before a large total', async () => {
    const page = await openSignedIn(peers.chromium.browser, peers.service.url, 'demo.presedinte', '/dashboard');
    await page.getByRole('navigation', { name: 'Meniu' }).locator('[data-module="incaseaza-plata"]').click();
    const dialog = page.getByRole('dialog', { name: 'Încasează plată' });
    await dialog.getByRole('combobox', { name: 'Apartament' }).waitFor();
    await dialog.getByRole('textbox', { name: /^Total încasat/ }).fill('5000,01');
    await dialog.getByRole('textbox', { name: /^Plătitor/ }).fill('Plătitor Mare');
    await dialog.getByRole('button', { name: 'Emite chitanța' }).click();
    const ask = page.getByRole('dialog', { name: 'Confirmă o sumă mare' });
    await ask.getByText('Ești pe cale să încasezi 5.000,01 lei, peste pragul de confirmare (5.000,00 lei).').waitFor();
    await ask.getByRole('button', { name: 'Renunță' }).click();
    expect(Number(await peers.service.sql("SELECT COUNT(*) FROM receipts WHERE payer_name = 'Plătitor Mare'"))).toBe(0);
    await page.context().close();
  });
});
