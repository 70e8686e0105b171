import type { Page } from 'playwright-core';
import { describe, expect, it } from 'vitest';
import { openSignedIn } from '../harness/signIn';
import { useServiceAndBrowser } from '../harness/suite';

describe('the bill generation screen', () => {
  const peers = useServiceAndBrowser();

  const billCount = async () => Number(await peers.service.sql('SELECT COUNT(*) FROM bills'));
  const checks = (page: Page) => page.getByRole('list', { name: 'Verificări înainte de generare' });
  const generateButton = (page: Page, name: string) => page.getByRole('button', { name, exact: true });

  async function previewMonth(page: Page) {
    await page.getByRole('button', { name: 'Calculează previzualizarea' }).click();
    await page.getByText(/^Repartizările cerute serverului \(\d+\)/).waitFor();
    await page.locator('[aria-label="Previzualizare pe apartamente"] [role="row"].table__row--body').first().waitFor();
  }

  it('shows the checks, asks for a preview before generating and generates the month', async () => {
    const page = await openSignedIn(peers.chromium.browser, peers.service.url, 'demo.admin', '/admin/generate-bills');
    await checks(page).getByText('Nu există liste pentru luna aleasă').waitFor();
    await checks(page).getByText(/toate repartizate|cu sume nerepartizate/).waitFor();
    await page.getByText('Nicio listă generată').waitFor();
    expect(await generateButton(page, 'Generează listele').isDisabled()).toBe(true);
    await page.getByText('Previzualizează întâi: generarea rămâne blocată până vezi cifrele pe apartamente.').waitFor();

    // The preview sends the month's line previews at most four at a time.
    let inFlight = 0;
    let most = 0;
    page.on('request', (request) => {
      if (request.url().includes('/distribution-lines/preview')) most = Math.max(most, ++inFlight);
    });
    page.on('requestfinished', (request) => {
      if (request.url().includes('/distribution-lines/preview')) inFlight -= 1;
    });
    await previewMonth(page);
    expect(most).toBeGreaterThan(0);
    expect(most).toBeLessThanOrEqual(4);
    const estimate = await page.getByText(/^Total estimat .* lei$/).innerText();

    await generateButton(page, 'Generează listele').click();
    await page.getByText('Listele de plată au fost generate').waitFor();
    const stored = await billCount();
    expect(stored).toBeGreaterThan(0);
    await page.getByText(new RegExp(`^${stored} (liste|de liste) pentru `)).waitFor();
    await page.getByText(/^Total facturat \d/).waitFor();
    // Without arrears last month, what the service billed is what the preview estimated.
    const charged = (await page.getByText(/^Total facturat /).innerText()).replace('Total facturat ', '');
    expect(estimate).toBe(`Total estimat ${charged}`);
    await page.context().close();
  });

  it('regenerates after a confirmation and deletes only once the word is typed', async () => {
    const before = await billCount();
    expect(before).toBeGreaterThan(0);
    const page = await openSignedIn(peers.chromium.browser, peers.service.url, 'demo.admin', '/admin/generate-bills');
    await checks(page).getByText(/deja generate pentru/).waitFor();
    await previewMonth(page);
    await generateButton(page, 'Regenerează listele').click();
    const confirm = page.getByRole('alertdialog', { name: 'Regenerezi listele de plată?' }).or(page.getByRole('dialog', { name: 'Regenerezi listele de plată?' }));
    await confirm.getByText(/există deja \d+ (liste|de liste)/).waitFor();
    const firstIds = await peers.service.sql('SELECT MIN(id) FROM bills');
    await confirm.getByRole('button', { name: 'Șterge și regenerează' }).click();
    await page.getByText('Listele de plată au fost generate').waitFor();
    expect(await billCount()).toBe(before);
    // The bills were built anew, not kept.
    expect(await peers.service.sql('SELECT MIN(id) FROM bills')).not.toBe(firstIds);

    await page.getByRole('button', { name: 'Mai multe' }).click();
    await page.getByRole('menuitem', { name: 'Șterge listele lunii…' }).click();
    const dialog = page.getByRole('dialog', { name: 'Șterge listele de plată' });
    const remove = dialog.getByRole('button', { name: 'Șterge listele' });
    await dialog.getByRole('textbox', { name: 'Confirmare' }).fill('sterg');
    expect(await remove.isDisabled()).toBe(true);
    await dialog.getByRole('textbox', { name: 'Confirmare' }).fill('Sterge');
    await remove.click();
    await page.getByText(/(liste|de liste|listă) șterse?$/).first().waitFor();
    await page.getByText('Nicio listă generată').waitFor();
    expect(await billCount()).toBe(0);
    await page.getByRole('button', { name: 'Mai multe' }).click();
    expect(await page.getByRole('menuitem', { name: 'Nu există liste de șters' }).isDisabled()).toBe(true);
    await page.context().close();
  });
});
