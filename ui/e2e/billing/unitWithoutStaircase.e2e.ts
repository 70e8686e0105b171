import { describe, expect, it } from 'vitest';
import { demoEmail, openSignedIn, serviceSession } from '../harness/signIn';
import { useServiceAndBrowser } from '../harness/suite';

describe('a building without staircases in the apartments register', () => {
  const peers = useServiceAndBrowser();

  /** A house split in units, in each demo association: added through the service, since no screen keeps buildings yet. */
  async function addHouse(name: string): Promise<void> {
    const session = await serviceSession(peers.service.url, await demoEmail('demo.admin'));
    const tenants = (await peers.service.sql("SELECT id FROM tenants WHERE slug LIKE '%demo%'")).split('\n');
    for (const tenant of tenants) {
      const response = await fetch(new URL('/api/v1/buildings', peers.service.url), {
        method: 'POST',
        headers: { 'Content-Type': 'application/json', Accept: 'application/json', Authorization: `Bearer ${session.token}`, 'X-Tenant-ID': tenant },
        body: JSON.stringify({ name }),
      });
      expect(response.status).toBe(201);
    }
  }

  it('adds a unit without a staircase and still asks for one where the building has staircases', async () => {
    await addHouse('Casa Lalelelor');
    const page = await openSignedIn(peers.chromium.browser, peers.service.url, 'demo.admin', '/admin/apartments');
    await page.getByText('Total', { exact: true }).waitFor();
    await page.locator('.apartments-group-label').first().waitFor();

    await page.getByRole('button', { name: 'Adaugă apartament' }).click();
    const form = page.getByRole('dialog', { name: 'Apartament nou' });
    await form.getByRole('textbox', { name: /^Număr/ }).fill('1');
    const building = form.getByRole('combobox', { name: /^Bloc/ });
    const staircase = form.getByRole('combobox', { name: /^Scară/ });
    // A block of the demo: its staircase is chosen for it, and cleared it is asked for.
    await building.selectOption({ index: 1 });
    expect(await staircase.inputValue()).not.toBe('');
    await staircase.selectOption({ index: 0 });
    await page.keyboard.press('Control+s');
    await form.getByText('Alege scara.').waitFor();

    await building.selectOption({ label: 'Casa Lalelelor' });
    expect(await staircase.isDisabled()).toBe(true);
    await form.getByText('Blocul nu are scări.').waitFor();
    await form.getByRole('textbox', { name: 'Cotă-parte (%)', exact: true }).fill('100');
    await form.getByRole('textbox', { name: 'Numele proprietarului', exact: true }).fill('Lalea');
    await form.getByRole('textbox', { name: 'Prenumele proprietarului', exact: true }).fill('Ana');
    await page.keyboard.press('Control+s');
    await page.getByText('Apartamentul 1 a fost adăugat.').waitFor();

    // The register groups the unit under its building alone and prints no staircase for it.
    const band = page.locator('.apartments-group-label', { hasText: 'Casa Lalelelor' });
    await band.waitFor();
    expect(await band.innerText()).not.toContain('Scara');
    expect(
      await peers.service.sql(
        "SELECT a.number || '|' || s.name || '|' || s.building_id FROM apartments a JOIN staircases s ON s.id = a.staircase_id JOIN buildings b ON b.id = a.building_id WHERE b.name = 'Casa Lalelelor' AND a.number = '1'",
      ),
    ).toBe(`1||${await peers.service.sql("SELECT b.id FROM buildings b JOIN apartments a ON a.building_id = b.id WHERE b.name = 'Casa Lalelelor'")}`);

    // The sheet stays open on the new unit.
    const sheet = page.getByRole('dialog', { name: 'Apartamentul 1' });
    await sheet.locator('.sheet__subtitle').waitFor();
    expect(await sheet.locator('.sheet__subtitle').innerText()).toBe('Casa Lalelelor');
    expect(await sheet.innerText()).not.toMatch(/Casa Lalelelor · |sc\. /);
    await page.context().close();
  });
});
