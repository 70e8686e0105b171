import type { Page } from 'playwright-core';
import { describe, expect, it } from 'vitest';
import { openSignedIn } from '../harness/signIn';
import { useServiceAndBrowser } from '../harness/suite';

// The screen opens on last month, the demo's month, which the demo already billed (with the two months before).
const today = new Date();
const year = today.getMonth() === 0 ? today.getFullYear() - 1 : today.getFullYear();
const month = today.getMonth() === 0 ? 12 : today.getMonth();
const ofMonth = `FROM bills WHERE period_year = ${year} AND period_month = ${month}`;

/** "12.345,67" → 1234567 bani. */
const bani = (text: string) => Math.round(Number(text.replace(/\./g, '').replace(',', '.')) * 100);

describe('the bill generation screen', () => {
  const peers = useServiceAndBrowser();

  const monthBills = async () => Number(await peers.service.sql(`SELECT COUNT(*) ${ofMonth}`));
  const checks = (page: Page) => page.getByRole('list', { name: 'Verificări înainte de generare' });
  const button = (page: Page, name: string) => page.getByRole('button', { name, exact: true });

  async function previewMonth(page: Page): Promise<number> {
    await page.getByRole('button', { name: 'Calculează previzualizarea' }).click();
    await page.getByText(/^Repartizările cerute serverului \(\d+\)/).waitFor();
    const total = await page.getByText(/^Total estimat .* lei$/).innerText();
    return bani(total.replace('Total estimat ', '').replace(' lei', ''));
  }

  it('previews the month four requests at a time and regenerates it after a confirmation', async () => {
    const before = await monthBills();
    expect(before).toBeGreaterThan(0);
    const page = await openSignedIn(peers.chromium.browser, peers.service.url, 'demo.presedinte', '/admin/generate-bills');
    await checks(page).getByText(/deja generate pentru/).waitFor();
    await page.locator('main').getByText(new RegExp(`^${before} (liste|de liste) generate$`)).waitFor();
    expect(await button(page, 'Regenerează listele').isDisabled()).toBe(true);
    await page.getByText('Previzualizează întâi: generarea rămâne blocată până vezi cifrele pe apartamente.').waitFor();

    let inFlight = 0;
    let most = 0;
    const isPreview = (url: string) => url.includes('/distribution-lines/preview');
    page.on('request', (request) => {
      if (isPreview(request.url())) most = Math.max(most, ++inFlight);
    });
    const done = (url: string) => {
      if (isPreview(url)) inFlight -= 1;
    };
    page.on('requestfinished', (request) => done(request.url()));
    page.on('requestfailed', (request) => done(request.url()));
    const estimate = await previewMonth(page);
    expect(most).toBeGreaterThan(0);
    expect(most).toBeLessThanOrEqual(4);

    await button(page, 'Regenerează listele').click();
    const confirm = page.getByRole('dialog', { name: 'Regenerezi listele de plată?' });
    await confirm.getByText(new RegExp(`există deja ${before} (liste|de liste)`)).waitFor();
    // A mark on the old bills that the rebuilt ones do not carry.
    await peers.service.sql(`UPDATE bills SET issue_date = '2000-01-01' WHERE period_year = ${year} AND period_month = ${month}`);
    await confirm.getByRole('button', { name: 'Șterge și regenerează' }).click();
    await page.getByText('Listele de plată au fost generate').waitFor();
    await page.getByText(/^Total facturat \d/).waitFor();
    expect(await monthBills()).toBe(before);
    expect(Number(await peers.service.sql(`SELECT COUNT(*) ${ofMonth} AND issue_date = '2000-01-01'`))).toBe(0);
    // The preview's totals (the month's shares plus last month's arrears) are what the new bills ask.
    expect(Number(await peers.service.sql(`SELECT SUM(total_due - penalties) ${ofMonth}`))).toBe(estimate);
    await page.context().close();
  });

  it('deletes the month only once the word is typed, then generates it anew', async () => {
    const page = await openSignedIn(peers.chromium.browser, peers.service.url, 'demo.presedinte', '/admin/generate-bills');
    await checks(page).getByText(/deja generate pentru/).waitFor();
    await button(page, 'Mai multe').click();
    await page.getByRole('menuitem', { name: 'Șterge listele lunii…' }).click();
    const dialog = page.getByRole('dialog', { name: 'Șterge listele de plată' });
    const field = dialog.getByRole('textbox', { name: 'Confirmare' });
    const remove = dialog.getByRole('button', { name: 'Șterge listele' });
    await field.fill('sterg');
    expect(await remove.isDisabled()).toBe(true);
    await field.fill('Sterge');
    await remove.click();
    await page.getByText(/(liste|de liste) șterse$/).first().waitFor();
    await page.getByText('Nicio listă generată').waitFor();
    expect(await monthBills()).toBe(0);
    await checks(page).getByText('Nu există liste pentru luna aleasă').waitFor();
    await button(page, 'Mai multe').click();
    expect(await page.getByRole('menuitem', { name: 'Nu există liste de șters' }).isDisabled()).toBe(true);
    await page.keyboard.press('Escape');

    await previewMonth(page);
    await button(page, 'Generează listele').click();
    await page.getByText('Listele de plată au fost generate').waitFor();
    expect(await monthBills()).toBeGreaterThan(0);
    await page.locator('main').getByText(new RegExp(`^${await monthBills()} (liste|de liste) generate$`)).waitFor();
    await page.context().close();
  });

  it('sets a convention from a reading check and fetches the checks again', async () => {
    // One apartment loses the month's readings: its consumption falls to an estimate the checks warn about.
    const apartmentId = await peers.service.sql(
      `SELECT m.apartment_id FROM meters m JOIN meter_readings r ON r.meter_id = m.id WHERE r.period_year = ${year} AND r.period_month = ${month}
       AND NOT EXISTS (SELECT 1 FROM consumption_conventions c WHERE c.apartment_id = m.apartment_id) ORDER BY m.apartment_id LIMIT 1`,
    );
    await peers.service.sql(
      `DELETE FROM meter_readings WHERE period_year = ${year} AND period_month = ${month} AND meter_id IN (SELECT id FROM meters WHERE apartment_id = ${apartmentId})`,
    );
    const page = await openSignedIn(peers.chromium.browser, peers.service.url, 'demo.presedinte', '/admin/generate-bills');
    const warning = checks(page).getByRole('listitem').filter({ hasText: /^1 apartament (fără citire|facturate pe media)/ });
    await warning.first().waitFor();
    await warning.first().getByRole('button', { name: 'Setează convenție' }).click();

    const sheet = page.getByRole('dialog', { name: 'Convenție de consum în masă' });
    await sheet.getByRole('textbox', { name: /^Cantitate pe lună/ }).fill('4');
    await sheet.getByRole('textbox', { name: /^Motiv/ }).fill('Citire lipsă');
    // A convention is itself an estimate, so the check may stay; what must happen is a fresh answer.
    const fetchedAgain = page.waitForRequest((request) => request.url().includes('/bills/generation-checks'));
    await sheet.getByRole('button', { name: 'Creează 1 convenție' }).click();
    await fetchedAgain;
    expect(Number(await peers.service.sql(`SELECT COUNT(*) FROM consumption_conventions WHERE apartment_id = ${apartmentId} AND valid_from LIKE '${year}-${String(month).padStart(2, '0')}%'`))).toBe(1);
    await page.context().close();
  });
});
