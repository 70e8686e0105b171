import type { Page } from 'playwright-core';
import { describe, expect, it } from 'vitest';
import { openSignedIn } from '../harness/signIn';
import { useServiceAndBrowser } from '../harness/suite';

describe('the residents of a unit', () => {
  const peers = useServiceAndBrowser();

  async function openResidents(number: string): Promise<Page> {
    const page = await openSignedIn(peers.chromium.browser, peers.service.url, 'demo.admin', '/admin/apartments');
    const grid = page.locator('[aria-label="Apartamente"]').first();
    await page.getByText('Total', { exact: true }).waitFor();
    await grid.locator('[role="row"]').filter({ has: page.locator('strong', { hasText: new RegExp(`^${number}$`) }) }).first().dblclick();
    await page.getByRole('tab', { name: 'Locatari' }).click();
    await page.locator('.residents-list').waitFor();
    return page;
  }

  it('adds a resident with an account, who gets the password by e-mail', async () => {
    const page = await openResidents('3');
    await page.getByRole('button', { name: 'Adaugă locatar', exact: true }).click();
    await page.getByRole('textbox', { name: /^Nume de familie/ }).fill('Dobre');
    await page.getByRole('textbox', { name: /^Prenume/ }).fill('Irina');
    await page.getByText('Creează cont de acces').click();
    await page.getByRole('textbox', { name: /^E-mail pentru cont/ }).fill('irina.dobre@exemplu.ro');
    await page.getByRole('button', { name: 'Adaugă locatarul' }).click();
    await page.getByText('Locatarul a fost adăugat.').waitFor();

    const row = page.locator('.residents-list__item', { hasText: 'Dobre Irina' });
    await row.getByText('Are cont').waitFor();
    const mail = (await peers.service.outbox()).find((m) => m.to === 'irina.dobre@exemplu.ro');
    expect(mail?.body).toMatch(/parola [0-9a-f]{16}/);
    await page.context().close();
  });

  it('moves a resident out, keeping the person as history', async () => {
    const page = await openResidents('4');
    const owner = page.locator('.residents-list__item').first();
    const name = (await owner.locator('strong').first().innerText()).trim();
    await owner.getByRole('button', { name: 'Marchează plecat' }).click();
    const dialog = page.getByRole('dialog', { name: `Marchezi plecat pe ${name}?` });
    await dialog.getByRole('button', { name: 'Marchează plecat' }).click();
    await page.getByText(`${name} figurează ca plecat(ă).`).waitFor();
    await page.locator('.residents-list__item', { hasText: name }).getByText('A plecat').waitFor();
    const stored = await peers.service.sql(
      `SELECT COUNT(*) FROM apartment_people WHERE move_out_date IS NOT NULL AND is_primary_contact = 0 AND TRIM(last_name || ' ' || first_name) = '${name}'`,
    );
    expect(Number(stored)).toBeGreaterThan(0);
    await page.context().close();
  });
});
