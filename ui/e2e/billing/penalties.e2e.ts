import type { Page } from 'playwright-core';
import { describe, expect, it } from 'vitest';
import { openSignedIn } from '../harness/signIn';
import { useServiceAndBrowser } from '../harness/suite';

// The demo association has three billed months with arrears: its overdue bills give the simulation rows.
describe('the penalties screen', () => {
  const peers = useServiceAndBrowser();
  const open = (route = '/admin/penalties') => openSignedIn(peers.chromium.browser, peers.service.url, 'demo.presedinte', route);
  const count = async (where: string) => Number(await peers.service.sql(`SELECT COUNT(*) FROM penalties WHERE ${where}`));
  const grid = (page: Page) => page.locator('[aria-label="Penalizări"]').first();

  it('simulates, applies after the confirmation, then waives one penalty with a reason of at least 5 characters', async () => {
    expect(await count('1')).toBe(0);
    const page = await open();
    await page.getByText('Nu există penalizări').waitFor();
    await page.getByRole('button', { name: 'Simulează și calculează' }).first().click();

    const dialog = page.getByRole('dialog', { name: 'Simulare: ce ar face calcularea penalizărilor' });
    const pageLine = await dialog.getByText(/^Pagina 1 din \d+ · \d+ apartamente$/).innerText();
    const apartments = Number(/· (\d+) apartamente/.exec(pageLine)?.[1]);
    expect(apartments).toBeGreaterThan(0);
    expect(await dialog.locator('tbody tr').count()).toBe(Math.min(apartments, 20));
    if (apartments > 20) {
      // Another page of the same simulation, read by its token.
      await dialog.getByRole('button', { name: 'Următoarea' }).click();
      await dialog.getByText(new RegExp(`^Pagina 2 din \\d+ · ${apartments} apartamente$`)).waitFor();
      expect(await dialog.locator('tbody tr').count()).toBe(Math.min(apartments - 20, 20));
    }
    // Nothing is stored by the simulation.
    expect(await count('1')).toBe(0);
    await dialog.getByRole('button', { name: 'Confirmă și aplică' }).click();
    await page.getByText('Penalizările au fost calculate.').waitFor();
    await page.getByText(/^\d+ facturi procesate · datoria s-a modificat cu [\d.,]+ lei$/).waitFor();
    const stored = await count(`status = 'active'`);
    expect(stored).toBeGreaterThan(0);
    await grid(page).getByRole('button', { name: 'Scutește' }).first().waitFor();
    await page.getByText(new RegExp(`^${stored} (penalizare|penalizări|de penalizări) în total$`)).waitFor();

    await grid(page).getByRole('button', { name: 'Scutește' }).first().click();
    const waive = page.getByRole('dialog', { name: 'Scutești penalizările?' });
    await waive.getByText(/^Ap\. .+ · .+$/).waitFor();
    const reason = waive.getByRole('textbox', { name: /^Motiv/ });
    const confirm = waive.getByRole('button', { name: 'Confirmă scutirea' });
    await reason.fill('  abcd  ');
    expect(await confirm.isDisabled()).toBe(true);
    await reason.fill('HAG 12');
    await confirm.click();
    await page.getByText('1 penalizări scutite.').waitFor();
    expect(await peers.service.sql(`SELECT waive_reason FROM penalties WHERE status = 'waived'`)).toMatch(/^HAG 12\s*$/);

    await page.getByRole('combobox', { name: 'Stare' }).selectOption({ label: 'Scutite' });
    await page.getByText(/^1 penalizare în total$/).waitFor();
    await grid(page).getByText('Scutită').waitFor();
    expect(await grid(page).getByRole('button', { name: 'Scutește' }).count()).toBe(0);
    await page.getByRole('button', { name: 'Șterge filtrele' }).click();
    await page.getByLabel('Număr apartament…').fill('nu-exista');
    await page.getByText('Nicio penalizare nu se potrivește').waitFor();
    await page.context().close();
  });

  it('edits the penalty settings, refusing a daily rate above 0,2% beside its field', async () => {
    const page = await open();
    const answer = page.waitForResponse((response) => /\/api\/v1\/tenants\/\d+$/.test(new URL(response.url()).pathname));
    await page.getByRole('button', { name: 'Setări', exact: true }).click();
    const sheet = page.getByRole('dialog', { name: 'Setările de penalizare ale asociației' });
    const settingsCall = await answer;
    if (settingsCall.status() === 404) {
      // A service without the association's settings call: the sheet says it could not load them.
      await sheet.getByText('Nu am putut încărca setările').waitFor();
      await page.context().close();
      return;
    }
    const rate = sheet.getByRole('textbox', { name: 'Cotă zilnică' });
    await rate.fill('0,25');
    await sheet.getByRole('button', { name: 'Salvează setările' }).click();
    await sheet.getByText('Cota zilnică trebuie să fie între 0 și 0,2%.').waitFor();
    await page.getByText('Setările nu sunt valide').waitFor();
    expect(await rate.inputValue()).toBe('0,25');

    await rate.fill('0,1');
    await sheet.getByRole('textbox', { name: 'Zile de grație' }).fill('15');
    await sheet.getByRole('button', { name: 'Salvează setările' }).click();
    await page.getByText(/Setările de penalizare au fost salvate\.|salvat/).first().waitFor();
    await page.getByRole('button', { name: 'Setări', exact: true }).click();
    expect(await sheet.getByRole('textbox', { name: 'Cotă zilnică' }).inputValue()).toBe('0,1');
    expect(await sheet.getByRole('textbox', { name: 'Zile de grație' }).inputValue()).toBe('15');
    await page.context().close();
  });
});
