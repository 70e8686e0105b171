import type { Page } from 'playwright-core';
import { describe, expect, it } from 'vitest';
import { openSignedIn } from '../harness/signIn';
import { useServiceAndBrowser } from '../harness/suite';

/** "12.345,67 lei" → 1234567 bani. */
const bani = (text: string) => Math.round(Number(text.replace(/[^\d,]/g, '').replace(',', '.')) * 100);

describe('the bills screen', () => {
  const peers = useServiceAndBrowser();

  const grid = (page: Page) => page.getByRole('grid', { name: 'Liste de plată' });
  const bodyRows = (page: Page) => grid(page).locator('[role="row"].table__row--body');
  const cardValue = (page: Page, label: string) => page.locator('.stat').filter({ hasText: label }).first().locator('.stat__value');
  const panel = (page: Page) => page.getByRole('dialog', { name: 'Listă de plată' });

  async function open(): Promise<Page> {
    const page = await openSignedIn(peers.chromium.browser, peers.service.url, 'demo.presedinte', '/bills');
    await bodyRows(page).first().waitFor();
    return page;
  }

  it('lists every bill with totals in bani, filters by month and searches', async () => {
    const count = Number(await peers.service.sql('SELECT COUNT(*) FROM bills'));
    const billed = Number(await peers.service.sql('SELECT SUM(total_amount + repair_fund + rolling_fund) FROM bills'));
    expect(count).toBeGreaterThan(0);
    const page = await open();
    await page.getByText(new RegExp(`^${count} (liste|de liste)`)).waitFor();
    await page.getByText('Tot istoricul e încărcat.').waitFor();
    expect(bani(await cardValue(page, 'Total facturat').innerText())).toBe(billed);

    const [year, month] = (await peers.service.sql('SELECT period_year, period_month FROM bills ORDER BY period_year, period_month LIMIT 1'))
      .trim()
      .split('|')
      .map(Number) as [number, number];
    const ofMonth = Number(await peers.service.sql(`SELECT COUNT(*) FROM bills WHERE period_year = ${year} AND period_month = ${month}`));
    await page.getByRole('combobox', { name: 'An' }).selectOption(String(year));
    await page.getByRole('combobox', { name: 'Lună' }).selectOption(String(month));
    await page.getByText(new RegExp(`^${ofMonth} (liste|listă|de liste)`)).waitFor();

    const number = (await peers.service.sql(
      `SELECT a.number FROM bills b JOIN apartments a ON a.id = b.apartment_id WHERE b.period_year = ${year} AND b.period_month = ${month} ORDER BY b.id LIMIT 1`,
    )).trim();
    await page.keyboard.press('Control+f');
    await page.keyboard.type(` ${number} `);
    await page.getByText(new RegExp(`^\\d+ din ${ofMonth} `)).waitFor();
    const shown = await bodyRows(page).count();
    expect(shown).toBeGreaterThan(0);
    for (const text of await bodyRows(page).allInnerTexts()) expect(text).toContain(number);
    await page.getByRole('button', { name: 'Resetează' }).click();
    await page.getByText(new RegExp(`^${count} (liste|de liste)`)).waitFor();
    await page.context().close();
  });

  it('opens a bill with its lines and how its total is made; arrows move, Escape closes', async () => {
    const page = await open();
    await bodyRows(page).first().click();
    const sheet = panel(page);
    await sheet.getByRole('heading', { name: 'Cum se face totalul' }).waitFor();
    await sheet.getByText(/^\d+ (rând|rânduri|de rânduri)$/).waitFor();
    await sheet.getByText('Total de plată', { exact: true }).waitFor();
    // Apartments of several staircases share numbers: the staircase tells the bills apart.
    const which = async () => `${await sheet.locator('.sheet__subtitle').innerText()} ${await sheet.locator('.bill-panel__head').innerText()}`;
    const first = await which();

    await page.keyboard.press('ArrowDown');
    await expect.poll(which).not.toBe(first);
    await page.keyboard.press('ArrowUp');
    await expect.poll(which).toBe(first);

    await page.keyboard.press('Escape');
    await sheet.waitFor({ state: 'detached' });
    await page.context().close();
  });

  it('hands the bill PDF over when the service renders it', async () => {
    const page = await open();
    await bodyRows(page).first().click();
    const response = page.waitForResponse((answer) => /\/bills\/\d+\/pdf$/.test(new URL(answer.url()).pathname));
    await panel(page).getByRole('button', { name: 'Deschide PDF-ul' }).click();
    const answer = await response;
    if (answer.status() === 404) {
      // This service build does not render bill PDFs yet: the screen says so in a toast.
      await page.getByText('Nu am putut deschide PDF-ul').waitFor();
    } else {
      expect(answer.status()).toBe(200);
      const body = await answer.body();
      expect(body.subarray(0, 4).toString('latin1')).toBe('%PDF');
    }
    await page.context().close();
  });

  it('shows a resident only their own bills, through the own list once the association-wide one is refused', async () => {
    const page = await openSignedIn(peers.chromium.browser, peers.service.url, 'demo.locatar', '/bills');
    await bodyRows(page).first().waitFor();
    const asked: string[] = [];
    page.on('request', (request) => asked.push(new URL(request.url()).pathname));
    await page.getByRole('button', { name: 'Reîncarcă de la prima pagină' }).click();
    await page.getByText('Tot istoricul e încărcat.').waitFor();
    expect(asked.filter((path) => path.startsWith('/api/v1/bills'))).toEqual(['/api/v1/bills']);
    const apartments = new Set((await bodyRows(page).allInnerTexts()).map((text) => text.split('\n')[1]));
    const all = Number(await peers.service.sql('SELECT COUNT(*) FROM bills'));
    expect(await bodyRows(page).count()).toBeLessThan(all);
    // The filter lists the session's apartments, not the association's, and the rows are of those only.
    const choices = (await page.getByRole('combobox', { name: 'Apartament' }).locator('option').count()) - 1;
    expect(choices).toBeGreaterThan(0);
    expect(choices).toBeLessThan(10);
    expect(apartments.size).toBeLessThanOrEqual(choices);
    await page.context().close();
  });

  it('loads the next 400 bills near the end of the list, but not while a search is typed', async () => {
    // Two earlier years of the same bills make three pages' worth of history: 720 bills, two pages of 400.
    const last = Number(await peers.service.sql('SELECT MAX(id) FROM bills'));
    const columns =
      'tenant_id, apartment_id, period_year, period_month, issue_date, due_date, total_amount, repair_fund, rolling_fund, balance_brought_forward, penalties, total_due, total_paid, amount_to_pay, status, is_estimate, generated_at';
    for (const years of [1, 2]) {
      await peers.service.sql(
        `INSERT INTO bills (${columns}) SELECT ${columns.replace('period_year', `period_year - ${years}`)} FROM bills WHERE id <= ${last}`,
      );
    }
    const count = Number(await peers.service.sql('SELECT COUNT(*) FROM bills'));
    expect(count).toBeGreaterThan(400);
    expect(count).toBeLessThanOrEqual(800);

    const page = await openSignedIn(peers.chromium.browser, peers.service.url, 'demo.presedinte', '/bills');
    await page.getByText(`Totaluri pe primele 400 din ${count} liste.`).waitFor();
    await page.getByText(`400 din ${count} de liste`).waitFor();

    await page.keyboard.press('Control+f');
    await page.keyboard.type('2026');
    await page.getByText(/^\d+ din 400 de liste încărcate/).waitFor();
    await grid(page).evaluate((element) => element.scrollTo(0, element.scrollHeight));
    await page.waitForTimeout(500);
    await page.getByText(/^\d+ din 400 de liste încărcate/).waitFor();

    await page.getByRole('button', { name: 'Resetează' }).click();
    await page.getByText(`400 din ${count} de liste`).waitFor();
    await grid(page).evaluate((element) => element.scrollTo(0, element.scrollHeight));
    await page.getByText(new RegExp(`^${count} de liste .*Tot istoricul e încărcat\\.`)).waitFor();
    await expect.poll(() => page.getByText(/^Totaluri pe primele/).count()).toBe(0);
    await page.context().close();
  });
});
