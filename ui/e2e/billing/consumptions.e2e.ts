import type { Page } from 'playwright-core';
import { describe, expect, it } from 'vitest';
import { openSignedIn } from '../harness/signIn';
import { useServiceAndBrowser } from '../harness/suite';

// The demo seeds meters with two years of readings in the first association only: there the 6th apartment by
// id has no meter and a cold-water convention, and the 8th has a cold-water month five times its usual.
describe('the consumptions screen', () => {
  const peers = useServiceAndBrowser();
  const metered = async () => (await peers.service.sql('SELECT MIN(tenant_id) FROM meters')).trim();
  /** The apartment's id, number and its name on screen ("Ap. 6 · Bloc M5 · Scara A"). */
  const apartmentAt = async (offset: number) => {
    const row = await peers.service.sql(
      `SELECT a.id || '|' || a.number || '|' || b.name || '|' || s.name FROM apartments a JOIN buildings b ON b.id = a.building_id ` +
        `JOIN staircases s ON s.id = a.staircase_id WHERE a.tenant_id = (SELECT MIN(tenant_id) FROM meters) ORDER BY a.id LIMIT 1 OFFSET ${offset}`,
    );
    const [id = '', number = '', building = '', staircase = ''] = row.trim().split('|');
    return { id, number, label: `Ap. ${number} · ${building} · ${staircase}` };
  };

  /** The administrator also presides a smaller association without meters; the page is opened on the metered one. */
  async function openMetered(route: string): Promise<Page> {
    const tenant = await metered();
    const page = await openSignedIn(peers.chromium.browser, peers.service.url, 'demo.admin', route);
    await page.evaluate((id) => localStorage.setItem('treplinor.tenantId', id), tenant);
    await page.reload();
    return page;
  }

  async function openConventions(): Promise<Page> {
    const page = await openMetered('/consumptions');
    await page.getByRole('radio', { name: 'Convenții de consum' }).click();
    await page.locator('[aria-label="Convenții de consum"] [role="row"]').filter({ hasText: 'Apă rece' }).first().waitFor();
    return page;
  }

  it("shows an apartment's months with the building average and marks the unusual one", async () => {
    const jumpy = await apartmentAt(7);
    const page = await openMetered('/consumptions');
    const table = page.locator('[aria-label="Istoric consum"]').first();
    await table.locator('[role="row"]', { hasText: 'Apă rece' }).first().waitFor();
    await page.getByRole('combobox', { name: 'Apartament' }).selectOption({ label: jumpy.label });
    const checks = page.locator('.section', { hasText: 'De verificat' });
    await checks.getByText(/consum neobișnuit: Consum de .* ori peste obișnuitul apartamentului/).waitFor();
    await page.getByText(/Media blocului: /).first().waitFor();

    await page.getByRole('combobox', { name: 'Tip utilitate' }).selectOption({ label: 'Apă caldă' });
    await expect.poll(() => table.locator('[role="row"]', { hasText: 'Apă rece' }).count()).toBe(0);
    await page.context().close();
  });

  it('creates conventions in bulk, skipping the apartment that already has one', async () => {
    const [taken, first, second] = await Promise.all([apartmentAt(5), apartmentAt(1), apartmentAt(2)]);
    const before = Number(await peers.service.sql('SELECT COUNT(*) FROM consumption_conventions'));
    const page = await openConventions();
    await page.getByRole('button', { name: 'Convenție nouă' }).click();
    const sheet = page.getByRole('dialog', { name: 'Convenție de consum în masă' });
    await sheet.getByRole('combobox', { name: /^Contor \/ utilitate/ }).selectOption({ label: 'Apă rece (mc)' });
    await sheet.getByRole('textbox', { name: /^Cantitate pe lună/ }).fill('3,5');
    await sheet.getByRole('textbox', { name: /^Motiv/ }).fill('Contor defect');
    for (const apartment of [taken, first, second]) await sheet.getByRole('checkbox', { name: apartment.label, exact: true }).check();

    await sheet.getByText(/1 apartament are deja o convenție pe aceeași utilitate/).waitFor();
    const create = sheet.getByRole('button', { name: 'Creează 2 convenții' });
    expect(await create.isDisabled()).toBe(true);
    await sheet.getByRole('switch', { name: 'Sari peste apartamentele cu conflict' }).click();
    await create.click();
    await page.getByText('2 convenții create').waitFor();
    await page.getByText('1 sărite (conflicte)').waitFor();

    const after = Number(await peers.service.sql('SELECT COUNT(*) FROM consumption_conventions'));
    expect(after - before).toBe(2);
    const stored = await peers.service.sql("SELECT DISTINCT monthly_value || '|' || reason FROM consumption_conventions WHERE reason = 'Contor defect'");
    expect(stored.trim()).toBe('3500|Contor defect');
    await page.context().close();
  });

  it('ends a convention in the month chosen', async () => {
    const taken = await apartmentAt(5);
    const page = await openConventions();
    const row = page.locator('[aria-label="Convenții de consum"] [role="row"]').filter({ hasText: taken.label }).first();
    await row.getByRole('button', { name: 'Încheie' }).click();
    const dialog = page.getByRole('dialog', { name: `Încheie convenția · ${taken.label}` });
    await dialog.getByRole('button', { name: 'Încheie convenția' }).click();
    await page.getByText('Convenția a fost încheiată').waitFor();
    const until = await peers.service.sql(`SELECT valid_until FROM consumption_conventions WHERE apartment_id = ${taken.id}`);
    const now = new Date();
    expect(until.trim().slice(0, 7)).toBe(`${now.getFullYear()}-${String(now.getMonth() + 1).padStart(2, '0')}`);
    await page.context().close();
  });

  it('changes the quantity of a convention and saves it with Ctrl+S', async () => {
    const fixed = await apartmentAt(29);
    const page = await openConventions();
    await page.locator('[aria-label="Convenții de consum"] [role="row"]').filter({ hasText: fixed.label }).first().dblclick();
    const sheet = page.getByRole('dialog', { name: `Modifică convenția · ${fixed.label}` });
    await sheet.getByRole('textbox', { name: /^Cantitate pe lună/ }).fill('-1');
    await page.keyboard.press('Control+s');
    await sheet.getByText('Introdu un număr, 0 sau mai mare.').waitFor();
    await sheet.getByRole('textbox', { name: /^Cantitate pe lună/ }).fill('5,25');
    await page.keyboard.press('Control+s');
    await page.getByText('Convenția a fost modificată').waitFor();
    expect((await peers.service.sql(`SELECT monthly_value FROM consumption_conventions WHERE apartment_id = ${fixed.id}`)).trim()).toBe('5250');
    await page.context().close();
  });

  it("lists the apartment's conventions in its panel", async () => {
    const taken = await apartmentAt(5);
    const page = await openMetered('/admin/apartments');
    await page.getByText('Total', { exact: true }).waitFor();
    const grid = page.locator('[aria-label="Apartamente"]').first();
    await grid.locator('[role="row"]').filter({ has: page.locator('strong', { hasText: new RegExp(`^${taken.number}$`) }) }).first().dblclick();
    await page.getByRole('tab', { name: 'Convenții' }).click();
    const item = page.locator('.apartment-conventions__item').first();
    await item.getByText('Apă rece', { exact: true }).waitFor();
    await item.getByText(/Apartament fără contor de apă rece/).waitFor();
    await item.getByRole('button', { name: 'Modifică' }).waitFor();
    await page.context().close();
  });
});
