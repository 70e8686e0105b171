import { execFile } from 'node:child_process';
import { mkdir } from 'node:fs/promises';
import path from 'node:path';
import { fileURLToPath } from 'node:url';
import { promisify } from 'node:util';
import type { Page } from 'playwright-core';
import { describe, expect, it } from 'vitest';
import { openSignedIn } from '../harness/signIn';
import { useServiceAndBrowser } from '../harness/suite';

const run = promisify(execFile);
const outputDir = path.resolve(path.dirname(fileURLToPath(import.meta.url)), '../../test-results');

describe('the expense columns screen', () => {
  const peers = useServiceAndBrowser();

  /** Rows of the service's database, as text fields. */
  async function query(statement: string): Promise<string[][]> {
    const { stdout } = await run('sqlite3', ['-cmd', '.timeout 5000', '-separator', '|', peers.service.dbFile, statement]);
    return stdout
      .split('\n')
      .filter((line) => line !== '')
      .map((line) => line.split('|'));
  }

  async function openColumns(account = 'demo.admin'): Promise<{ page: Page; tenant: number }> {
    const page = await openSignedIn(peers.chromium.browser, peers.service.url, account, '/admin/expense-columns');
    await page.getByText('Apă rece', { exact: true }).first().waitFor();
    const stored = await page.evaluate(() => localStorage.getItem('treplinor.tenantId'));
    return { page, tenant: Number(String(stored).replace(/\D/g, '')) };
  }

  const grid = (page: Page) => page.locator('[aria-label="Coloane"]').first();
  const shownNames = (page: Page) => grid(page).locator('.expense-columns-name__text').allInnerTexts();
  const storedOrder = async (tenant: number) =>
    (await query(`SELECT name FROM expense_categories WHERE tenant_id = ${tenant} ORDER BY display_order, id`)).map((row) => row[0]);
  const stored = async (tenant: number, name: string, columns: string) =>
    (await query(`SELECT ${columns} FROM expense_categories WHERE tenant_id = ${tenant} AND name = '${name}'`))[0];

  it('creates a column at the end, refusing it first without a name and with a meter method but no meter', async () => {
    const { page, tenant } = await openColumns();
    expect((await shownNames(page)).slice(0, 2)).toEqual(['Apă rece', 'Apă caldă']);
    await page.getByText('10 se afișează · 2 sunt fonduri').waitFor();

    await page.keyboard.press('n');
    const sheet = page.getByRole('dialog', { name: 'Coloană nouă' });
    await sheet.getByText('Apare pe lista de plată, la coada coloanelor existente.').waitFor();
    await page.keyboard.press('Control+s');
    await sheet.getByText('Scrie denumirea coloanei — așa apare pe lista de plată.').waitFor();

    await sheet.getByRole('textbox', { name: /^Denumire/ }).fill('Fond de reparații scara B');
    await sheet.getByText('Fond reparații', { exact: true }).waitFor();
    await sheet.getByRole('combobox', { name: 'Mod de repartizare' }).selectOption('per_consumption');
    await sheet.getByRole('textbox', { name: 'Tarif' }).fill('12,50');
    await page.keyboard.press('Control+s');
    await sheet.getByText('Alege tipul de contor — fără el, repartizarea pe consum sau pe număr de contoare nu are ce citi.').waitFor();

    await sheet.getByRole('combobox', { name: /^Tip de contor/ }).selectOption({ label: 'Apă rece (mc)' });
    await sheet.getByRole('button', { name: 'Bloc C3 · Scara 1' }).click();
    await sheet.getByText('Categoria se aplică pe 1 scară.').waitFor();
    await sheet.getByRole('checkbox', { name: 'Ap. 3 · Bloc C3 · Scara 1' }).check();
    await sheet.getByRole('button', { name: 'Salvează' }).click();
    await page.getByText('Coloană adăugată').waitFor();
    await grid(page).getByText('Fond de reparații scara B').waitFor();

    expect((await shownNames(page)).at(-1)).toBe('Fond de reparații scara B');
    const [tariff, order, staircases, excluded] = await stored(tenant, 'Fond de reparații scara B', 'tariff, display_order, staircase_ids, excluded_apartment_ids') ?? [];
    // Tariffs are stored as whole ten-thousandths of a leu.
    expect(Number(tariff)).toBe(125_000);
    expect(Number(order)).toBe(11);
    expect(JSON.parse(staircases ?? '[]')).toHaveLength(1);
    expect(JSON.parse(excluded ?? '[]')).toHaveLength(1);
    await page.context().close();
  });

  it('moves a column up and stores only the changed order', async () => {
    const { page, tenant } = await openColumns();
    await page.getByRole('button', { name: 'Mută mai sus: Apă caldă' }).click();
    expect((await shownNames(page)).slice(0, 2)).toEqual(['Apă caldă', 'Apă rece']);
    await expect.poll(async () => (await storedOrder(tenant)).slice(0, 3)).toEqual(['Apă caldă', 'Apă rece', 'Canalizare']);
    await page.context().close();
  });

  it('edits a column, refusing a duplicate name beside its field', async () => {
    const { page, tenant } = await openColumns();
    await grid(page).locator('[role="row"]', { hasText: 'Lift' }).first().dblclick();
    const sheet = page.getByRole('dialog', { name: 'Editează coloana' });
    const name = sheet.getByRole('textbox', { name: /^Denumire/ });
    await name.fill('Salubritate');
    await page.keyboard.press('Control+s');
    await sheet.getByText('Există deja o coloană „Salubritate”.').first().waitFor();

    await name.fill('Lift și interfon');
    await sheet.getByRole('textbox', { name: 'Tarif' }).fill('7,25');
    await page.keyboard.press('Control+s');
    await page.getByText('Coloana a fost salvată').waitFor();
    const [tariff, method] = (await stored(tenant, 'Lift și interfon', 'tariff, distribution_method')) ?? [];
    expect(Number(tariff)).toBe(72_500);
    expect(method).toBe('per_person');
    await page.context().close();
  });

  it('hides and shows a column, and removing one only deactivates it', async () => {
    const { page, tenant } = await openColumns();
    await page.getByRole('switch', { name: 'Se afișează: Curățenie' }).click();
    await page.getByText('Coloana nu mai apare pe listă').waitFor();
    await expect.poll(async () => (await stored(tenant, 'Curățenie', 'is_active'))?.[0]).toBe('0');
    expect(await grid(page).locator('.expense-columns-name__text.is-hidden', { hasText: 'Curățenie' }).count()).toBe(1);

    await page.getByRole('switch', { name: 'Arată și coloanele ascunse' }).click();
    await page.getByText('Șterge filtrele').first().waitFor();
    expect(await shownNames(page)).not.toContain('Curățenie');
    await page.getByRole('switch', { name: 'Arată și coloanele ascunse' }).click();
    await page.getByRole('switch', { name: 'Se afișează: Curățenie' }).click();
    await page.getByText('Coloana se afișează din nou').waitFor();
    await expect.poll(async () => (await stored(tenant, 'Curățenie', 'is_active'))?.[0]).toBe('1');

    await page.getByRole('button', { name: 'Scoate: Administrare' }).click();
    const dialog = page.getByRole('dialog', { name: 'Scoți coloana de pe lista de plată?' });
    await dialog.getByRole('button', { name: 'Scoate coloana' }).click();
    await page.getByText('Coloana a fost dezactivată').waitFor();
    expect(await stored(tenant, 'Administrare', 'is_active')).toEqual(['0']);
    await grid(page).locator('.expense-columns-name__text.is-hidden', { hasText: 'Administrare' }).waitFor();
    await page.context().close();
  });

  it('reloads the stored order after a failed move, and keeps the stored area when the catalogue fails', async () => {
    const { page, tenant } = await openColumns();
    const before = await shownNames(page);
    const first = before[0] ?? '';
    let puts = 0;
    await page.route('**/api/v1/expense-categories/*', (route) => {
      if (route.request().method() !== 'PUT') return route.continue();
      puts++;
      return route.fulfill({ status: 500, json: { message: 'Serviciul nu a putut salva.' } });
    });
    await page.getByRole('button', { name: `Mută mai jos: ${first}` }).click();
    await page.getByText('Nu am putut salva ordinea').waitFor();
    await expect.poll(() => shownNames(page)).toEqual(before);
    expect(puts).toBe(1);
    await page.unroute('**/api/v1/expense-categories/*');

    const [[staircase] = []] = await query(`SELECT id FROM staircases WHERE tenant_id = ${tenant} LIMIT 1`);
    await peers.service.sql(`UPDATE expense_categories SET staircase_ids = '[${staircase}]' WHERE tenant_id = ${tenant} AND name = 'Salubritate'`);
    await page.route('**/api/v1/apartments?*', (route) => route.fulfill({ status: 500, json: { message: 'Scările nu se pot încărca acum.' } }));
    await grid(page).locator('[role="row"]', { hasText: 'Salubritate' }).first().dblclick();
    const sheet = page.getByRole('dialog', { name: 'Editează coloana' });
    await sheet.getByText('Scările nu se pot încărca acum.').waitFor();
    await sheet.getByRole('button', { name: 'Încearcă din nou' }).waitFor();
    await sheet.getByRole('textbox', { name: 'Tarif' }).fill('3');
    await page.keyboard.press('Control+s');
    await page.getByText('Coloana a fost salvată').waitFor();
    expect(await stored(tenant, 'Salubritate', 'tariff, staircase_ids')).toEqual(['30000', `[${staircase}]`]);
    await page.context().close();
  });

  it('shows a reader no write actions, and looks right in dark theme', async () => {
    const { page } = await openColumns('demo.cenzor');
    expect(await page.getByRole('button', { name: 'Adaugă coloană' }).count()).toBe(0);
    expect(await page.getByRole('button', { name: /^(Mută|Editează|Scoate)/ }).count()).toBe(0);
    const switches = grid(page).getByRole('switch');
    expect(await switches.count()).toBeGreaterThan(0);
    for (const toggle of await switches.all()) expect(await toggle.isDisabled()).toBe(true);

    await grid(page).locator('[role="row"]', { hasText: 'Apă rece' }).first().dblclick();
    const sheet = page.getByRole('dialog', { name: 'Apă rece' });
    await sheet.getByRole('textbox', { name: /^Denumire/ }).waitFor();
    expect(await sheet.getByRole('textbox', { name: /^Denumire/ }).isDisabled()).toBe(true);
    expect(await sheet.getByRole('button', { name: 'Salvează' }).count()).toBe(0);
    await page.keyboard.press('Escape');

    await page.emulateMedia({ colorScheme: 'dark' });
    await page.waitForFunction(() => document.documentElement.dataset.theme === 'dark');
    await mkdir(outputDir, { recursive: true });
    await page.screenshot({ path: path.join(outputDir, 'expense-columns-dark.png') });
    await page.context().close();
  });
});
