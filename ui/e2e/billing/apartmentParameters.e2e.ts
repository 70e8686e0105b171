import type { Page } from 'playwright-core';
import { describe, expect, it } from 'vitest';
import { openSignedIn } from '../harness/signIn';
import { useServiceAndBrowser } from '../harness/suite';

describe('the apartment parameters screen', () => {
  const peers = useServiceAndBrowser();

  async function openGrid(): Promise<Page> {
    const page = await openSignedIn(peers.chromium.browser, peers.service.url, 'demo.presedinte', '/admin/apartment-parameters');
    await page.getByRole('table', { name: 'Parametrii apartamentelor' }).waitFor();
    return page;
  }

  /** The first apartment of the grid's first band. */
  const firstCell = (page: Page, label: string) => page.getByRole('cell', { name: `${label}, ap. 1` }).first();
  const saveButton = (page: Page) => page.getByRole('button', { name: /^Salvează \(\d+\)/ });

  it('refuses what a cell may not hold, keeps the focus there, and saves the accepted values from the month chosen', async () => {
    const page = await openGrid();
    await firstCell(page, 'Nr. persoane').click();
    const input = page.getByRole('textbox', { name: 'Nr. persoane, ap. 1' });
    await input.fill('2,5');
    await input.press('Enter');
    await page.getByRole('alert').getByText('Trebuie să fie un număr întreg (fără zecimale).').waitFor();
    expect(await input.isVisible()).toBe(true);

    await input.fill('7');
    await input.press('Enter');
    // Enter moves on in reading order, to the next parameter of the same apartment.
    const next = page.getByRole('textbox', { name: 'Nr. crt. persoane, ap. 1' });
    await next.waitFor();
    await page.keyboard.press('Escape');
    await saveButton(page).getByText('Salvează (1)').waitFor();

    await firstCell(page, 'Cotă-parte indiviză').click();
    const quota = page.getByRole('textbox', { name: 'Cotă-parte indiviză, ap. 1' });
    await quota.fill('100,01');
    await quota.press('Tab');
    await page.getByRole('alert').getByText('Cota-parte indiviză nu poate depăși 100%.').waitFor();
    await quota.fill('100');
    await quota.press('Tab');
    await saveButton(page).getByText('Salvează (2)').waitFor();

    await page.getByLabel('Notă (opțional)').fill('proces-verbal AG');
    await page.keyboard.press('Control+s');
    await page.getByRole('status').filter({ hasText: '2 valori salvate' }).waitFor();
    const stored = await peers.service.sql(
      "SELECT param_key, value, valid_from, note FROM apartment_parameters WHERE note = 'proces-verbal AG' ORDER BY param_key",
    );
    const month = `${await page.getByRole('combobox', { name: 'Anul' }).inputValue()}-${(await page.getByRole('combobox', { name: 'Luna' }).inputValue()).padStart(2, '0')}`;
    expect(stored.split('\n')).toEqual([`persons|70000|${month}-01|proces-verbal AG`, `quota|1000000|${month}-01|proces-verbal AG`]);
    await saveButton(page).getByText('Salvează (0)').waitFor();

    await page.getByRole('button', { name: 'Istoric', exact: true }).click();
    await firstCell(page, 'Nr. persoane').click();
    await page.getByRole('complementary', { name: 'Istoric parametri' }).getByText(/Nr\. persoane 7 .* → prezent/).waitFor();
    await page.context().close();
  });

  it('drops a change typed back to the stored value, and asks before a month change loses changes', async () => {
    const page = await openGrid();
    const cell = firstCell(page, 'Supr. totală (mp)');
    const before = (await cell.innerText()).trim();
    await cell.click();
    const input = page.getByRole('textbox', { name: 'Supr. totală (mp), ap. 1' });
    await input.fill('99');
    await input.press('Enter');
    await saveButton(page).getByText('Salvează (1)').waitFor();
    await firstCell(page, 'Supr. totală (mp)').click();
    await input.fill(before);
    await input.press('Enter');
    await saveButton(page).getByText('Salvează (0)').waitFor();

    await firstCell(page, 'Alt parametru').click();
    await page.getByRole('textbox', { name: 'Alt parametru, ap. 1' }).fill('3');
    await page.keyboard.press('Enter');
    await page.getByRole('combobox', { name: 'Anul' }).selectOption('2025');
    const ask = page.getByRole('dialog', { name: 'Schimbi luna?' });
    await ask.getByText('Ai 1 valoare nesalvată. Schimbarea lunii le pierde. Continui?').waitFor();
    await ask.getByRole('button', { name: 'Continuă' }).click();
    await page.getByRole('heading', { name: /^Parametrii apartamentelor · valori valabile din \S+ 2025$/ }).waitFor();
    await saveButton(page).getByText('Salvează (0)').waitFor();
    await page.context().close();
  });
});
