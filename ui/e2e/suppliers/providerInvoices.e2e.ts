import type { Locator, Page } from 'playwright-core';
import { describe, expect, it } from 'vitest';
import { openSignedIn } from '../harness/signIn';
import { useServiceAndBrowser } from '../harness/suite';

describe('the supplier invoices screen', () => {
  const peers = useServiceAndBrowser();

  async function openRegister(): Promise<{ page: Page; tenant: number }> {
    const page = await openSignedIn(peers.chromium.browser, peers.service.url, 'demo.presedinte', '/admin/providers');
    await grid(page).getByText('ANB 2417731').waitFor();
    const stored = await page.evaluate(() => localStorage.getItem('treplinor.tenantId'));
    return { page, tenant: Number(String(stored).replace(/\D/g, '')) };
  }

  const grid = (page: Page) => page.locator('[aria-label="Facturi"]').first();
  const bodyRows = (page: Page) => grid(page).locator('[role="row"].table__row--body');
  const stored = async (tenant: number, where: string, columns: string) =>
    (await peers.service.sql(`SELECT ${columns} FROM provider_invoices WHERE tenant_id = ${tenant} AND ${where} ORDER BY id`)).trim();

  async function newInvoice(page: Page): Promise<Locator> {
    await page.keyboard.press('n');
    const sheet = page.getByRole('dialog', { name: 'Adaugă o factură de furnizor' });
    await sheet.waitFor();
    return sheet;
  }

  async function fillInvoice(sheet: Locator, fields: { provider: string; category: string; number: string; total?: string }) {
    await sheet.getByRole('combobox', { name: /^Furnizor/ }).selectOption({ label: fields.provider });
    await sheet.getByRole('combobox', { name: /^Categorie de cheltuieli/ }).selectOption({ label: fields.category });
    await sheet.getByRole('textbox', { name: /^Serie și număr factură/ }).fill(fields.number);
    if (fields.total) {
      await sheet.getByRole('textbox', { name: /^Total factură/ }).fill(fields.total);
      await sheet.getByRole('textbox', { name: /^Total factură/ }).blur();
    }
  }

  it('shows the month of invoices, filters it and steps to an empty month', async () => {
    const { page } = await openRegister();
    expect(await bodyRows(page).count()).toBe(7);
    await page.getByText('Cifrele de mai sus sunt calculate peste toate facturile din').waitFor();

    await page.getByPlaceholder('Număr factură sau furnizor').fill('termoenergetica teb');
    await expect.poll(() => bodyRows(page).count()).toBe(1);
    await page.getByText(/peste rândurile afișate acum/).waitFor();
    await page.getByRole('combobox', { name: 'Stare' }).selectOption('paid');
    await page.getByText('Nicio factură nu se potrivește filtrelor').waitFor();
    await page.getByRole('button', { name: 'Șterge filtrele' }).first().click();
    await expect.poll(() => bodyRows(page).count()).toBe(7);

    await page.evaluate(() => (document.activeElement as HTMLElement | null)?.blur());
    // The demo also bills the two months before its own, so the first month without invoices is three back.
    for (let step = 0; step < 3; step++) await page.keyboard.press('[');
    await page.getByText(/^Nicio factură în /).waitFor();
    for (let step = 0; step < 3; step++) await page.keyboard.press(']');
    await expect.poll(() => bodyRows(page).count()).toBe(7);
    await page.context().close();
  });

  it('refuses an incomplete invoice, warns of a duplicate, previews the distribution and saves a spread invoice', async () => {
    const { page, tenant } = await openRegister();
    const sheet = await newInvoice(page);
    await page.keyboard.press('Control+s');
    for (const message of ['Furnizorul este obligatoriu.', 'Categoria de cheltuieli este obligatorie.', 'Numărul facturii este obligatoriu.', 'Suma totală este obligatorie.'])
      await sheet.getByText(message).waitFor();

    await fillInvoice(sheet, { provider: 'Apa Nova București SA', category: 'Curățenie', number: 'anb 2417731' });
    await sheet.getByRole('textbox', { name: /^Serie și număr factură/ }).blur();
    await sheet.getByText('Există deja o factură asemănătoare la acest furnizor.').waitFor();
    await sheet.getByText(/ANB 2417731 · .* · același număr/).waitFor();

    await sheet.getByRole('textbox', { name: /^Serie și număr factură/ }).fill('CLN 2026-11');
    await sheet.getByRole('textbox', { name: 'Sumă fără TVA' }).fill('661,16');
    await sheet.getByRole('textbox', { name: 'Sumă fără TVA' }).blur();
    expect(await sheet.getByRole('textbox', { name: /^Total factură/ }).inputValue()).toBe('800,00');

    await sheet.getByRole('button', { name: /Opțiuni de repartizare/ }).click();
    await sheet.getByText('În părți egale, pe apartament').waitFor();
    await sheet.getByText('80 de apartamente · 10,00 lei fiecare').waitFor();

    await sheet.getByRole('textbox', { name: 'Repartizare pe luni' }).fill('4');
    await sheet.getByText('80 de apartamente · 2,50 lei fiecare pe lună').waitFor();
    await sheet.getByText(/^Cota lunară = 200,00 lei \(800,00 lei ÷ 4 luni\)/).waitFor();

    await sheet.getByRole('textbox', { name: 'Repartizare pe luni' }).fill('61');
    await page.keyboard.press('Control+s');
    await sheet.getByText('Numărul de luni de distribuție nu poate depăși 60.').waitFor();
    await sheet.getByRole('textbox', { name: 'Repartizare pe luni' }).fill('4');
    await sheet.getByRole('button', { name: 'Salvează factura' }).click();
    await page.getByText('Factura furnizorului a fost înregistrată.').waitFor();
    expect(await stored(tenant, "invoice_number = 'CLN 2026-11'", 'amount_total, distribution_months, status')).toBe('80000|4|pending');
    await page.context().close();
  });

  it('creates a category from the invoice form, refusing it first without a name or a meter type, and saves the invoice on it', async () => {
    const { page, tenant } = await openRegister();
    const sheet = await newInvoice(page);
    await sheet.getByRole('combobox', { name: /^Furnizor/ }).selectOption({ label: 'Romprest Service SA' });
    await sheet.getByRole('textbox', { name: /^Serie și număr factură/ }).fill('INT 55');
    await sheet.getByRole('button', { name: 'Categorie nouă' }).click();
    const dialog = page.getByRole('dialog', { name: 'Categorie nouă' });
    await dialog.getByPlaceholder('Numele categoriei, ex. Interfon').waitFor();
    await dialog.getByRole('button', { name: 'Creează categoria' }).click();
    await dialog.getByText('Scrie numele categoriei.').waitFor();

    await dialog.getByRole('textbox', { name: /^Nume/ }).fill('Interfon');
    await dialog.getByRole('combobox', { name: 'Mod de repartizare' }).selectOption({ label: 'Pe consum (contor)' });
    await dialog.getByRole('button', { name: 'Creează categoria' }).click();
    await dialog.getByText('Alege tipul de contor — fără el, repartizarea pe consum sau pe număr de contoare nu are ce citi.').waitFor();
    expect(await peers.service.sql(`SELECT COUNT(*) FROM expense_categories WHERE tenant_id = ${tenant} AND name = 'Interfon'`)).toBe('0');

    const meterType = dialog.getByRole('combobox', { name: /^Tip de contor/ });
    await meterType.selectOption({ index: 1 });
    await dialog.getByRole('button', { name: 'Creează categoria' }).click();
    await page.getByText('Categoria a fost creată.').waitFor();
    await dialog.waitFor({ state: 'detached' });
    const category = sheet.getByRole('combobox', { name: /^Categorie de cheltuieli/ });
    expect(await category.locator('option:checked').innerText()).toBe('Interfon');

    // What was typed in the form before the detour is still there.
    expect(await sheet.getByRole('textbox', { name: /^Serie și număr factură/ }).inputValue()).toBe('INT 55');
    await sheet.getByRole('textbox', { name: /^Total factură/ }).fill('240');
    await sheet.getByRole('button', { name: 'Salvează factura' }).click();
    await page.getByText('Factura furnizorului a fost înregistrată.').waitFor();
    expect(
      await stored(tenant, "invoice_number = 'INT 55'", '(SELECT name || \'|\' || distribution_method || \'|\' || (utility_type_id IS NOT NULL) FROM expense_categories c WHERE c.id = expense_category_id)'),
    ).toBe('Interfon|per_consumption|1');
    await page.context().close();
  });

  it('takes the dates typed day first, as they read in Romanian', async () => {
    const { page, tenant } = await openRegister();
    const sheet = await newInvoice(page);
    await fillInvoice(sheet, { provider: 'Romprest Service SA', category: 'Curățenie', number: 'DAT 1', total: '50' });
    /** Types into a date field from its first part, as a user tabbing into it does. */
    const typeDate = async (label: string, digits: string) => {
      await sheet.getByLabel(new RegExp(`^${label}`)).focus();
      await page.keyboard.type(digits);
    };
    await typeDate('Data emiterii', '05112026');
    await typeDate('Data scadenței', '20112026');
    expect(await sheet.getByLabel(/^Data emiterii/).inputValue()).toBe('2026-11-05');
    expect(await sheet.getByLabel(/^Data scadenței/).inputValue()).toBe('2026-11-20');
    await sheet.getByRole('button', { name: /Opțiuni de repartizare/ }).click();
    await typeDate('Reține până la', '01122026');

    await sheet.getByRole('button', { name: 'Salvează factura' }).click();
    await page.getByText('Factura furnizorului a fost înregistrată.').waitFor();
    expect(await stored(tenant, "invoice_number = 'DAT 1'", 'issue_date, due_date, hold_until')).toBe('2026-11-05|2026-11-20|2026-12-01');
    await page.context().close();
  });

  it('splits a new invoice into records, forces a refused duplicate and cancels an invoice', async () => {
    const { page, tenant } = await openRegister();
    let sheet = await newInvoice(page);
    await fillInvoice(sheet, { provider: 'Romprest Service SA', category: 'Curățenie', number: 'RPS 9001', total: '1000' });
    await sheet.getByRole('button', { name: /Opțiuni de repartizare/ }).click();
    await sheet.getByText('Împarte factura procentual').click();
    await sheet.getByRole('textbox', { name: 'Procentul liniei 1' }).fill('30');
    await sheet.getByRole('button', { name: 'Salvează factura' }).waitFor();
    expect(await sheet.getByRole('button', { name: 'Salvează factura' }).isDisabled()).toBe(true);
    await sheet.getByRole('button', { name: 'Completează ultima linie cu restul' }).click();
    expect(await sheet.getByRole('textbox', { name: 'Procentul liniei 2' }).inputValue()).toBe('70');
    await sheet.getByText('Linia 1 · 30%').waitFor();
    await sheet.getByText('80 de apartamente · 3,75 lei fiecare').waitFor();
    await sheet.getByText('80 de apartamente · 8,75 lei fiecare').waitFor();
    await sheet.getByRole('button', { name: 'Salvează factura' }).click();
    await page.getByText('Factura a fost împărțită în 2 înregistrări.').waitFor();
    expect(await stored(tenant, "invoice_number = 'RPS 9001'", 'amount_total')).toBe('30000\n70000');

    // Same supplier, other number, same amount and day: the service refuses it until forced.
    await page.keyboard.press('Escape');
    sheet = await newInvoice(page);
    await fillInvoice(sheet, { provider: 'Romprest Service SA', category: 'Curățenie', number: 'RPS 9002', total: '300' });
    await sheet.getByRole('button', { name: 'Salvează factura' }).click();
    await sheet.getByRole('button', { name: 'Salvează oricum' }).waitFor();
    await sheet.getByText(/Dacă e într-adevăr o factură nouă/).waitFor();
    await sheet.getByRole('button', { name: 'Salvează oricum' }).click();
    await page.getByText('Factura furnizorului a fost înregistrată.').waitFor();
    expect(await stored(tenant, "invoice_number = 'RPS 9002'", 'amount_total')).toBe('30000');

    await page.keyboard.press('Escape');
    await bodyRows(page).filter({ hasText: 'SCH 2026-1187' }).dblclick();
    const drawer = page.getByRole('dialog', { name: 'Schindler Ascensoare SRL' });
    await drawer.getByRole('button', { name: 'Anulează factura' }).click();
    await page.getByRole('dialog', { name: 'Anulezi factura?' }).getByRole('button', { name: 'Anulează factura' }).click();
    await page.getByText('Factura a fost anulată.').waitFor();
    expect(await stored(tenant, "invoice_number = 'SCH 2026-1187'", 'status')).toBe('cancelled');
    await grid(page).getByText('Anulată').waitFor();
    await page.context().close();
  });
});
