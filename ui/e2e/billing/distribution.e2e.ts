import type { Page } from 'playwright-core';
import { describe, expect, it } from 'vitest';
import { openSignedIn } from '../harness/signIn';
import { useServiceAndBrowser } from '../harness/suite';

/** "1.234,56" as whole bani, to compare amounts read from the screen without floating point. */
const amountInBani = (text: string) => Number(text.replace(/\./g, '').replace(',', ''));

describe('the distribution screen', () => {
  const peers = useServiceAndBrowser();

  async function openMonth(): Promise<{ page: Page; previews: Record<string, unknown>[] }> {
    const page = await openSignedIn(peers.chromium.browser, peers.service.url, 'demo.presedinte', '/admin/distribution');
    const previews: Record<string, unknown>[] = [];
    page.on('request', (request) => {
      if (request.url().includes('/distribution-lines/preview')) previews.push(JSON.parse(request.postData() ?? '{}') as Record<string, unknown>);
    });
    await row(page, 'Salubritate').waitFor();
    return { page, previews };
  }

  const row = (page: Page, text: string) => page.locator('[aria-label="Cheltuielile lunii"] [role="row"]', { hasText: text }).first();
  const lineCount = async (column: string) =>
    Number(
      await peers.service.sql(
        `SELECT COUNT(*) FROM distribution_lines l JOIN expense_categories c ON c.id = l.category_id WHERE c.name = '${column}'`,
      ),
    );

  it('previews every invoice of the demo month, closes the month with the demo readings, and names the invoice in a whole-invoice preview', async () => {
    const { page, previews } = await openMonth();
    // The demo meters are read, so the invoices by consumption reach the apartments too and the month closes.
    await page.getByText('Luna se închide.').waitFor();
    await expect.poll(() => page.getByText('Se închide', { exact: true }).count()).toBe(7);
    await row(page, 'Apa Nova').getByText('Se închide').waitFor();
    // Five invoices on their column plus the five lines of the other two.
    await expect.poll(() => previews.length).toBe(10);
    const whole = previews.filter((body) => 'provider_invoice_id' in body);
    expect(whole).toHaveLength(5);
    expect(previews.filter((body) => body.scope_type === 'staircase').every((body) => !('provider_invoice_id' in body))).toBe(true);

    await row(page, 'Lift').dblclick();
    const panel = page.getByRole('dialog', { name: 'Lift' });
    await panel.getByText('Cheltuiala n-are linii proprii', { exact: false }).waitFor();
    await panel.getByRole('table', { name: 'Sumele pe apartamente' }).waitFor();
    // The lift invoice is only on staircase A without its ground floor: the service applied the invoice's own area.
    const shown = await panel.locator('.distribution-spread__table tbody tr').count();
    const onStaircase = Number(
      await peers.service.sql(
        `SELECT COUNT(*) FROM apartments a JOIN staircases s ON s.id = a.staircase_id WHERE s.name = 'Scara A' AND a.floor <> 0 AND a.tenant_id = (SELECT tenant_id FROM provider_invoices WHERE invoice_number = 'RPS 33018')`,
      ),
    );
    // Apartments without persons get nothing and are not listed.
    expect(shown).toBeGreaterThan(0);
    expect(shown).toBeLessThanOrEqual(onStaircase);
    await page.context().close();
  });

  it('cuts an invoice into an own line, shows the gap it leaves, and returns to the column method', async () => {
    const { page } = await openMonth();
    await row(page, 'Salubritate').getByText('Se închide').waitFor();
    await row(page, 'Salubritate').dblclick();
    const panel = page.getByRole('dialog', { name: 'Salubritate' });
    await panel.getByRole('radio', { name: /Linii proprii/ }).click();

    const editor = page.getByRole('dialog', { name: 'Linie nouă de repartizare' });
    await editor.getByRole('radio', { name: 'Sumă' }).click();
    await editor.getByRole('textbox', { name: 'Suma' }).fill('2000');
    await page.keyboard.press('Control+s');
    // The service refuses lines above the invoice; the message stands beside the amount and the text stays.
    await editor.getByText('Liniile ar depăși totalul facturii cu 944 lei.').waitFor();
    expect(await editor.getByRole('textbox', { name: 'Suma' }).inputValue()).toBe('2000');

    await editor.getByRole('textbox', { name: 'Suma' }).fill('1000');
    await editor.getByText('Nealocat').waitFor();
    await page.keyboard.press('Control+s');
    await page.getByText('Linia a fost adăugată').waitFor();
    expect(await peers.service.sql("SELECT amount FROM distribution_lines WHERE description IS NULL AND amount = 100000")).toBe('100000');

    await row(page, 'Salubritate').getByText('Diferență').waitFor();
    await row(page, 'Salubritate').getByText('56,00').first().waitFor();
    await panel.getByText('Liniile acoperă 1.000,00 din 1.056,00 lei · mai rămân 56,00 lei').waitFor();

    await panel.getByRole('radio', { name: /Metoda categoriei/ }).click();
    const confirm = page.getByRole('dialog', { name: 'Revii la metoda categoriei?' });
    await confirm.getByText('Se șterg cele 1 linie proprii', { exact: false }).waitFor();
    await confirm.getByRole('button', { name: 'Șterge liniile' }).click();
    await page.getByText('Cheltuiala e din nou pe metoda categoriei').waitFor();
    await row(page, 'Salubritate').getByText('Se închide').waitFor();
    expect(await lineCount('Salubritate')).toBe(0);
    await page.context().close();
  });

  it('checks a line before sending it: no apartment chosen, manual amounts all zero', async () => {
    const { page } = await openMonth();
    await row(page, 'Administrare').dblclick();
    await page.getByRole('dialog', { name: 'Administrare' }).getByRole('button', { name: 'Adaugă linie' }).click();
    const editor = page.getByRole('dialog', { name: 'Linie nouă de repartizare' });
    await editor.getByRole('combobox', { name: 'Tipul ariei' }).selectOption({ label: 'Apartamente alese' });
    await editor.getByRole('button', { name: 'Adaugă linia' }).click();
    await editor.getByText('Alege cel puțin un apartament.').waitFor();
    await editor.getByText('Completează linia ca să vezi cum se împarte pe apartamente.').waitFor();

    await editor.getByRole('combobox', { name: 'Tipul ariei' }).selectOption({ label: 'O scară' });
    await editor.getByRole('combobox', { name: 'Aria aleasă' }).selectOption({ index: 1 });
    await editor.getByRole('combobox', { name: 'Metoda' }).selectOption({ label: 'Sume manuale pe apartament' });
    await editor.getByRole('button', { name: 'Adaugă linia' }).click();
    await editor.getByText('Metoda manuală are nevoie de suma fiecărui apartament.').waitFor();

    await editor.getByRole('button', { name: /Împarte restul/ }).click();
    await editor.getByText('Introdus 2.400,00 din 2.400,00 lei').waitFor();
    await editor.getByRole('button', { name: 'Adaugă linia' }).click();
    await page.getByText('Linia a fost adăugată').waitFor();
    expect(await peers.service.sql("SELECT method, scope_type FROM distribution_lines WHERE method = 'manual'")).toBe('manual|staircase');
    await page.context().close();
  });

  it('splits an invoice into percentage slices whose sum is the invoice exactly', async () => {
    const { page } = await openMonth();
    await row(page, 'Apa Nova').getByText('Se închide').waitFor();
    await row(page, 'Apa Nova').dblclick();
    await page.getByRole('dialog', { name: 'Apă rece' }).getByRole('button', { name: 'Împarte pe coloane' }).click();
    const dialog = page.getByRole('dialog', { name: 'Împarte pe coloane' });
    await dialog.getByText('Se împarte suma de 4.312,56 lei', { exact: false }).waitFor();
    await dialog.getByRole('textbox', { name: 'Procentul feliei 2' }).fill('70');
    await dialog.getByRole('button', { name: 'Creează liniile' }).click();
    await dialog.getByText('Procentele trebuie să dea 100 (acum 90).').waitFor();
    await dialog.getByRole('button', { name: '20% / 80%' }).click();
    await dialog.getByRole('button', { name: 'Creează liniile' }).click();
    await page.getByText('Factura a fost împărțită').waitFor();
    expect(await peers.service.sql("SELECT GROUP_CONCAT(amount, ' ') FROM (SELECT l.amount FROM distribution_lines l JOIN provider_invoices i ON i.id = l.invoice_id WHERE i.invoice_number = 'ANB 2417731' ORDER BY l.id)")).toBe(
      '86251 345005',
    );
    await page.context().close();
  });

  it('saves only the invoice settings that changed, refusing eligible units below one', async () => {
    const { page } = await openMonth();
    const puts: string[] = [];
    page.on('request', (request) => {
      if (request.method() === 'PUT' && request.url().includes('/provider-invoices/')) puts.push(request.postData() ?? '');
    });
    await row(page, 'Administrare').dblclick();
    const panel = page.getByRole('dialog', { name: 'Administrare' });
    await panel.getByRole('button', { name: 'Arată' }).click();
    const units = panel.getByRole('textbox', { name: 'Unități eligibile' });
    await units.fill('0');
    await panel.getByText('Unitățile eligibile sunt un număr întreg, cel puțin 1 (sau lasă gol).').waitFor();
    expect(await panel.getByRole('button', { name: 'Salvează setările' }).isDisabled()).toBe(true);
    await units.fill('90');
    await panel.getByRole('button', { name: 'Salvează setările' }).click();
    await page.getByText('Setările facturii au fost salvate').waitFor();
    expect(puts.map((body) => JSON.parse(body) as unknown)).toEqual([{ eligible_units: 90 }]);
    expect(await peers.service.sql("SELECT eligible_units FROM provider_invoices WHERE invoice_number = 'ABE 412'")).toBe('90');
    await page.context().close();
  });

  it('charges the next preview by a persons count changed in the parameters grid from that month', async () => {
    const { page } = await openMonth();
    const year = await page.getByRole('combobox', { name: 'Anul' }).inputValue();
    const month = await page.getByRole('combobox', { name: 'Luna' }).inputValue();

    /** Apartment 1 of staircase A in the per-person sanitation invoice: its basis and amount as the panel shows them. */
    const shareOfApartment1 = async () => {
      await row(page, 'Salubritate').getByText('Se închide').waitFor();
      await row(page, 'Salubritate').dblclick();
      const table = page.getByRole('dialog', { name: 'Salubritate' }).getByRole('table', { name: 'Sumele pe apartamente' });
      await table.waitFor();
      const cells = await table
        .locator('tbody tr')
        .filter({ has: page.locator('td:first-child', { hasText: /^1 · .*Scara A$/ }) })
        .locator('td')
        .allInnerTexts();
      const total = await table.locator('tfoot td.is-number').innerText();
      await page.keyboard.press('Escape');
      return { basis: cells[1] ?? '', amount: cells[2] ?? '0,00', total };
    };
    const before = await shareOfApartment1();

    await page.goto(new URL('/admin/apartment-parameters', peers.service.url).toString());
    await page.getByRole('table', { name: 'Parametrii apartamentelor' }).waitFor();
    await page.getByRole('combobox', { name: 'Anul' }).selectOption(year);
    await page.getByRole('combobox', { name: 'Luna' }).selectOption(month);
    await page.getByRole('combobox', { name: 'Scară' }).selectOption({ label: 'Scara A' });
    const cell = page.getByRole('cell', { name: 'Nr. persoane, ap. 1' }).first();
    const persons = Number((await cell.innerText()).trim().replace(',', '.')) + 3;
    await cell.click();
    await page.getByRole('textbox', { name: 'Nr. persoane, ap. 1' }).fill(String(persons));
    await page.keyboard.press('Enter');
    await page.keyboard.press('Escape');
    await page.keyboard.press('Control+s');
    await page.getByRole('status').filter({ hasText: /salvat/ }).waitFor();

    await page.goto(new URL('/admin/distribution', peers.service.url).toString());
    await row(page, 'Salubritate').waitFor();
    const after = await shareOfApartment1();
    expect(after.basis).toBe(`persoane ${persons}`);
    expect(amountInBani(after.amount)).toBeGreaterThan(amountInBani(before.amount));
    // The invoice is still shared whole: the others pay less by what apartment 1 now pays more.
    expect(after.total).toBe(before.total);
    await page.context().close();
  });

  it('deletes one line after asking, and moves between months with the keys', async () => {
    const { page } = await openMonth();
    await row(page, 'Energie electrică scară').dblclick();
    const panel = page.getByRole('dialog', { name: 'Energie electrică scară' });
    await panel.getByRole('button', { name: 'Șterge linia' }).first().click();
    const confirm = page.getByRole('dialog', { name: 'Ștergi linia?' });
    await confirm.getByText('Energie electrică scară · 612,40 lei. Suma revine la „nerepartizat”.').waitFor();
    await confirm.getByRole('button', { name: 'Șterge linia' }).click();
    await page.getByText('612,40 lei revin la nerepartizat').waitFor();
    expect(await lineCount('Energie electrică scară')).toBe(2);
    await row(page, 'Energie electrică scară').getByText('612,40').waitFor();

    await panel.getByRole('button', { name: 'Închide' }).click();
    const month = page.getByRole('combobox', { name: 'Luna' });
    const shown = await month.inputValue();
    await page.locator('body').press('[');
    await expect.poll(() => month.inputValue()).not.toBe(shown);
    // The demo bills the months before too, so the previous month has its own invoices.
    await row(page, 'Salubritate').waitFor();
    await page.locator('body').press(']');
    await expect.poll(() => month.inputValue()).toBe(shown);
    await row(page, 'Salubritate').waitFor();
    await page.context().close();
  });
});
