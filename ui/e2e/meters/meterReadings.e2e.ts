import type { Page } from 'playwright-core';
import { describe, expect, it } from 'vitest';
import { openSignedIn } from '../harness/signIn';
import { useServiceAndBrowser } from '../harness/suite';

describe('the meter readings grid', () => {
  const peers = useServiceAndBrowser();

  // The president's association is the demo one with meters; the readings are looked up in it.
  /** The demo's month in course: the latest month with readings, only part of the meters read. */
  async function openMonth(): Promise<{ page: Page; year: number; month: number }> {
    const [year, month] = (await peers.service.sql('SELECT period_year, period_month FROM meter_readings ORDER BY period_year DESC, period_month DESC LIMIT 1'))
      .split('|')
      .map(Number) as [number, number];
    const page = await openSignedIn(peers.chromium.browser, peers.service.url, 'demo.presedinte', `/admin/bulk-readings?year=${year}&month=${month}`);
    await page.getByText(/au indexul complet/).waitFor();
    await page.locator('.readings-grid__row[data-apartment]').first().waitFor();
    return { page, year, month };
  }

  const editor = (page: Page) => page.locator('input.readings-grid__input');
  const apartmentOf = async (page: Page) => /ap\. ([^,]+),/.exec((await editor(page).getAttribute('aria-label')) ?? '')?.[1] ?? '';

  /** The month's readings of one kind: apartment numbers repeat across staircases, so the tests look for what they wrote. */
  const monthReadings = (year: number, month: number, where: string) =>
    peers.service.sql(
      `SELECT index_value, consumption, source, is_reset FROM meter_readings WHERE period_year = ${year} AND period_month = ${month} AND ${where} ORDER BY id`,
    );

  it('types consumptions from the keyboard, moves on with Tab and saves them in one batch', async () => {
    const { page, year, month } = await openMonth();
    await page.getByRole('radio', { name: 'Consum' }).click();
    await page.getByRole('button', { name: 'Salt la primul fără citire' }).click();
    await editor(page).waitFor();
    const label = (await editor(page).getAttribute('aria-label')) ?? '';
    expect(label).toMatch(/^Consum, ap\. /);
    await page.keyboard.type('4,5');
    await page.keyboard.press('Escape');
    expect(await editor(page).inputValue()).toBe('');
    await page.keyboard.type('4,5');
    await page.keyboard.press('Tab');
    await page.getByText('1 citire de salvat').waitFor();
    await page.keyboard.type('-3');
    expect(await editor(page).getAttribute('aria-invalid')).toBe('true');
    await page.keyboard.press('Tab');
    expect(await editor(page).getAttribute('aria-invalid')).toBe('true');
    await page.keyboard.press('Control+a');
    await page.keyboard.press('Backspace');
    await page.keyboard.press('Control+s');
    await page.getByText('1 citire salvată', { exact: true }).waitFor();
    expect((await monthReadings(year, month, "source = 'import'")).split('|').slice(1)).toEqual(['4500', 'import', '0']);
    await page.getByRole('button', { name: 'Salvează (0)' }).waitFor();
    await page.context().close();
  });

  it('refuses a lower index in the batch, keeps it typed, and takes it as a meter reset through the dialog', async () => {
    const { page, year, month } = await openMonth();
    await page.getByRole('button', { name: 'Salt la primul fără citire' }).click();
    await editor(page).waitFor();
    const apartment = await apartmentOf(page);
    const label = ((await editor(page).getAttribute('aria-label')) ?? '').replace(/^Index nou, /, '');
    const before = await monthReadings(year, month, '1 = 1');
    await page.keyboard.type('0,5');
    await page.keyboard.press('Enter');
    await page.locator('.readings-grid__negative').first().waitFor();
    await page.keyboard.press('Control+s');
    await page.getByText('Nicio citire nu a fost salvată').waitFor();
    await page.locator('.readings-banner', { hasText: `Ap. ${apartment}:` }).waitFor();
    expect(await monthReadings(year, month, '1 = 1')).toBe(before);
    await page.getByText('1 citire de salvat').waitFor();

    // The first cell of that name is the one the jump chose: apartment numbers repeat in later staircases.
    await page.locator(`[aria-label="Index nou, ${label}"]`).first().click();
    await page.getByRole('button', { name: 'Contor resetat…' }).click();
    await page.getByRole('dialog', { name: 'Corectezi citirea?' }).getByRole('button', { name: 'Continuă' }).click();
    const dialog = page.getByRole('dialog', { name: 'Contor resetat sau înlocuit' });
    await dialog.getByRole('textbox', { name: /^Index nou/ }).fill('0,5');
    await dialog.getByRole('button', { name: 'Salvează citirea' }).click();
    await dialog.getByText('La „Contor resetat” scrie motivul (cel puțin 3 caractere).').waitFor();
    await dialog.getByRole('textbox', { name: /^Motivul resetării/ }).fill('contor înlocuit');
    await dialog.getByRole('button', { name: 'Salvează citirea' }).click();
    await page.getByText('Citirea a fost salvată').waitFor();
    expect(await monthReadings(year, month, 'is_reset = 1')).toBe('500|500|admin|1');
    await page.context().close();
  });

  it('corrects a reading of the month with its reason', async () => {
    const { page, year, month } = await openMonth();
    await page.getByRole('combobox', { name: 'Stare' }).selectOption({ label: 'Citite complet' });
    const cell = page.locator('[aria-label^="Index nou, ap. "]').first();
    await cell.waitFor();
    await cell.click();
    await page.getByRole('button', { name: 'Corectează / șterge citirea' }).click();
    const dialog = page.getByRole('dialog', { name: 'Corectează / șterge citirea' });
    const index = dialog.getByRole('textbox', { name: /^Index corectat/ });
    await expect.poll(() => index.inputValue()).not.toBe('');
    const before = Number((await index.inputValue()).replace(',', '.'));
    await index.fill('0');
    await dialog.getByText(/^Indexul a scăzut: 0 mc după .* Contor schimbat sau citire greșită\.$/).waitFor();
    await index.fill(String(before + 1).replace('.', ','));
    await dialog.getByRole('button', { name: 'Salvează corecția' }).click();
    await dialog.getByText('Motivul corecției este obligatoriu (cel puțin 3 caractere).').waitFor();
    await dialog.getByRole('textbox', { name: /^Motivul corecției/ }).fill('citit greșit');
    await dialog.getByRole('button', { name: 'Salvează corecția' }).click();
    await page.getByText('Citirea a fost corectată').waitFor();
    const changed = await peers.service.sql(
      `SELECT c.action, c.old_index, c.new_index, c.reason, r.index_value FROM meter_reading_changes c JOIN meter_readings r ON r.id = c.reading_id WHERE c.period_year = ${year} AND c.period_month = ${month}`,
    );
    const expected = Math.round(before * 1000);
    expect(changed.split('|').slice(1)).toEqual([String(expected), String(expected + 1000), 'citit greșit', String(expected + 1000)]);
    await page.context().close();
  });
});
