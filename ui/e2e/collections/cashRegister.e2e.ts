import type { Page } from 'playwright-core';
import { describe, expect, it } from 'vitest';
import { openSignedIn } from '../harness/signIn';
import { useServiceAndBrowser } from '../harness/suite';

/** "-12.345,67 lei" → -1234567 bani. */
const bani = (text: string) => {
  const value = Math.round(Number(text.replace(/[^\d,]/g, '').replace(',', '.')) * 100);
  return /^[-−]/.test(text.trim()) ? -value : value;
};

describe('the cash register screen', () => {
  const peers = useServiceAndBrowser();

  const grid = (page: Page) => page.getByRole('grid', { name: 'Registru casă' });
  const bodyRows = (page: Page) => grid(page).locator('[role="row"].table__row--body');
  const card = (page: Page, label: string) => page.locator('.stat').filter({ hasText: label }).first().locator('.stat__value');
  const cardBani = async (page: Page, label: string) => bani(await card(page, label).innerText());
  const dialog = (page: Page) => page.getByRole('dialog', { name: 'Adaugă operațiune în registrul de casă' });

  async function open(): Promise<Page> {
    const page = await openSignedIn(peers.chromium.browser, peers.service.url, 'demo.presedinte', '/finance/cash-register');
    await card(page, 'Sold la zi').waitFor();
    return page;
  }

  async function waitForCard(page: Page, label: string, expected: number): Promise<void> {
    await expect.poll(() => cardBani(page, label), { timeout: 10_000 }).toBe(expected);
  }

  it('keeps the running balance and the closing card across a receipt and a payment', async () => {
    const page = await open();
    const opening = await cardBani(page, 'Sold la început');
    const income = await cardBani(page, 'Total încasări');
    const expense = await cardBani(page, 'Total plăți');
    expect(await cardBani(page, 'Sold la zi')).toBe(opening + income - expense);

    await page.keyboard.press('n');
    await dialog(page).getByLabel('Suma').fill('250,50');
    await dialog(page).getByLabel('Explicație').fill('Chirie spațiu comun');
    await dialog(page).getByRole('button', { name: 'Salvează' }).click();
    await page.getByText('Încasarea a fost înregistrată').waitFor();
    await waitForCard(page, 'Sold la zi', opening + income - expense + 25050);

    await page.keyboard.press('n');
    await dialog(page).getByRole('radio', { name: 'Plată' }).click();
    await dialog(page).getByLabel('Suma').fill('50,25');
    await dialog(page).getByLabel('Explicație').fill('Materiale de curățenie');
    await dialog(page).getByRole('button', { name: 'Salvează' }).click();
    await page.getByText('Plata a fost înregistrată').waitFor();
    const closing = opening + income - expense + 25050 - 5025;
    await waitForCard(page, 'Sold la zi', closing);
    expect(await cardBani(page, 'Total plăți')).toBe(expense + 5025);

    // The newest operation carries the balance the month closes on; the one before it, that balance before the payment.
    const balanceOf = async (row: number) => bani(await bodyRows(page).nth(row).locator('[role="gridcell"]').last().innerText());
    expect(await balanceOf(0)).toBe(closing);
    expect(await balanceOf(1)).toBe(closing + 5025);

    await page.getByRole('radio', { name: 'Plăți' }).click();
    await grid(page).getByText('Materiale de curățenie').waitFor();
    expect(await grid(page).getByText('Chirie spațiu comun').count()).toBe(0);
    await page.context().close();
  });

  it('pays a supplier invoice up to its rest and refuses more', async () => {
    const [id, number, rest] = (
      await peers.service.sql(
        "SELECT id, invoice_number, amount_total - amount_paid FROM provider_invoices WHERE status <> 'cancelled' AND amount_total > amount_paid ORDER BY id LIMIT 1",
      )
    )
      .trim()
      .split('|') as [string, string, string];
    expect(Number(rest)).toBeGreaterThan(0);
    const page = await open();
    await page.getByRole('button', { name: 'Adaugă operațiune' }).click();
    await dialog(page).getByRole('radio', { name: 'Plată' }).click();
    const invoice = dialog(page).getByRole('combobox', { name: 'Factură de furnizor' });
    await expect.poll(() => invoice.isEnabled()).toBe(true);
    const option = invoice.locator('option', { hasText: ` · ${number} · rest ` }).first();
    await invoice.selectOption(await option.getAttribute('value') ?? '');
    const amount = dialog(page).getByLabel('Suma');
    expect(bani(await amount.inputValue())).toBe(Number(rest));
    expect(await dialog(page).getByLabel('Explicație').inputValue()).toContain(`Plată factura ${number}`);

    await amount.fill(((Number(rest) + 1) / 100).toFixed(2).replace('.', ','));
    await dialog(page).getByRole('button', { name: 'Salvează' }).click();
    await dialog(page).getByText(/^Suma depășește restul de plată al facturii \(/).waitFor();
    expect(await peers.service.sql(`SELECT amount_total - amount_paid FROM provider_invoices WHERE id = ${id}`)).toContain(rest);

    await amount.fill((Number(rest) / 100).toFixed(2).replace('.', ','));
    // Leaving the field clears the message under it, which moves the button: click only once it stands still.
    await amount.press('Tab');
    await dialog(page).getByRole('button', { name: 'Salvează' }).click();
    await page.getByText('Plata a fost înregistrată').waitFor();
    expect((await peers.service.sql(`SELECT amount_total - amount_paid FROM provider_invoices WHERE id = ${id}`)).trim()).toBe('0');
    expect((await peers.service.sql(`SELECT COUNT(*) FROM cash_register_entries WHERE provider_invoice_id = ${id}`)).trim()).toBe('1');
    await page.context().close();
  });
});
