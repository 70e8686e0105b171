import type { Page } from 'playwright-core';
import { describe, expect, it } from 'vitest';
import { openSignedIn } from '../harness/signIn';
import { useServiceAndBrowser } from '../harness/suite';

describe('the meters tab of a unit', () => {
  const peers = useServiceAndBrowser();

  // The president works in the one demo association that has meters; the administrator opens the small one.
  /** The first demo unit of that association matching the condition, by its number. */
  async function unitNumber(condition: string): Promise<{ id: string; number: string }> {
    const line = await peers.service.sql(`SELECT a.id || '|' || a.number FROM apartments a WHERE a.tenant_id = 1 AND ${condition} ORDER BY a.id LIMIT 1`);
    const [id = '', number = ''] = line.trim().split('|');
    return { id, number };
  }

  async function openMeters(number: string, account = 'demo.presedinte'): Promise<Page> {
    const page = await openSignedIn(peers.chromium.browser, peers.service.url, account, '/admin/apartments');
    const grid = page.locator('[aria-label="Apartamente"]').first();
    await page.getByText('Total', { exact: true }).waitFor();
    await grid.locator('[role="row"]').filter({ has: page.locator('strong', { hasText: new RegExp(`^${number}$`) }) }).first().dblclick();
    await page.getByRole('tab', { name: 'Contoare' }).click();
    await page.locator('.meters-tab').waitFor();
    return page;
  }

  const card = (page: Page, serial: string) => page.locator('.meters-tab__card', { hasText: serial });

  it('adds a meter to a unit without any, refusing a blank serial beside its field', async () => {
    const unit = await unitNumber('NOT EXISTS (SELECT 1 FROM meters m WHERE m.apartment_id = a.id)');
    const page = await openMeters(unit.number);
    await page.getByText('Niciun contor activ').waitFor();
    await page.getByRole('button', { name: 'Adaugă contor' }).click();
    const dialog = page.getByRole('dialog', { name: 'Contor nou' });
    await dialog.getByRole('textbox', { name: 'Index inițial' }).fill('12,5');
    await dialog.getByRole('button', { name: 'Adaugă contorul' }).click();
    await dialog.getByText('Seria contorului este obligatorie.').waitFor();
    expect(await dialog.getByRole('textbox', { name: 'Index inițial' }).inputValue()).toBe('12,5');

    await dialog.getByRole('textbox', { name: 'Serie' }).fill(' AR-E2E-1 ');
    await dialog.getByRole('button', { name: 'Adaugă contorul' }).click();
    await page.getByText('Contorul a fost adăugat').waitFor();
    await card(page, 'AR-E2E-1').getByText('Nicio citire încă · pornește de la 12,5').waitFor();
    const stored = await peers.service.sql(`SELECT apartment_id || '|' || initial_index || '|' || status FROM meters WHERE serial_number = 'AR-E2E-1'`);
    expect(stored.trim()).toBe(`${unit.id}|12500|functional`);
    await page.context().close();
  });

  it('records a quick reading whose large jump is asked and then confirmed', async () => {
    // A unit whose meters still wait for this month's reading.
    const unit = await unitNumber(
      `EXISTS (SELECT 1 FROM meters m WHERE m.apartment_id = a.id) AND NOT EXISTS (SELECT 1 FROM meters m JOIN meter_readings r ON r.meter_id = m.id WHERE m.apartment_id = a.id AND r.period_year = CAST(strftime('%Y', 'now', 'localtime') AS INTEGER) AND r.period_month = CAST(strftime('%m', 'now', 'localtime') AS INTEGER))`,
    );
    const meter = (await peers.service.sql(`SELECT m.id || '|' || m.serial_number FROM meters m WHERE m.apartment_id = ${unit.id} AND m.serial_number LIKE 'AR-%'`)).trim().split('|');
    const [meterId = '', serial = ''] = meter;
    const last = Number(await peers.service.sql(`SELECT index_value FROM meter_readings WHERE meter_id = ${meterId} ORDER BY period_year DESC, period_month DESC LIMIT 1`)) / 1000;
    const page = await openMeters(unit.number);
    await card(page, serial).getByRole('button', { name: 'Citire rapidă' }).click();
    const dialog = page.getByRole('dialog', { name: 'Citire rapidă' });
    await dialog.getByRole('textbox', { name: /^Index nou/ }).fill(String(last + 300).replace('.', ','));
    await dialog.getByRole('button', { name: 'Salvează citirea' }).click();
    await dialog.getByText(/depășește semnificativ/).waitFor();
    await dialog.getByRole('button', { name: 'Confirm valoarea' }).click();
    await page.getByText('Citirea a fost înregistrată').waitFor();
    await card(page, serial).getByText(/^Ultimul index .* mc · /).waitFor();
    const flagged = await peers.service.sql(`SELECT consumption || '|' || is_anomaly FROM meter_readings WHERE meter_id = ${meterId} ORDER BY period_year DESC, period_month DESC LIMIT 1`);
    expect(flagged.trim()).toBe('300000|1');
    await page.context().close();
  });

  it('replaces a meter, keeping the old one behind the out-of-use toggle', async () => {
    const unit = await unitNumber(`EXISTS (SELECT 1 FROM meters m WHERE m.apartment_id = a.id) AND a.id > 1`);
    const old = (await peers.service.sql(`SELECT serial_number FROM meters WHERE apartment_id = ${unit.id} AND serial_number LIKE 'AR-%'`)).trim();
    const page = await openMeters(unit.number);
    await card(page, old).getByRole('button', { name: 'Înlocuiește' }).click();
    const dialog = page.getByRole('dialog', { name: 'Înlocuiește contorul' });
    expect(await dialog.getByRole('textbox', { name: 'Motiv' }).inputValue()).toBe('Contor înlocuit');
    await dialog.getByRole('textbox', { name: 'Seria contorului nou' }).fill('AR-NOU-1');
    await dialog.getByRole('button', { name: 'Înlocuiește' }).click();
    await page.getByText('Contorul a fost înlocuit').waitFor();
    await card(page, 'AR-NOU-1').getByText('Nicio citire încă · pornește de la 0').waitFor();

    await page.getByRole('button', { name: 'Arată contoarele scoase din uz (1)' }).click();
    await card(page, old).getByText(/^Contor înlocuit · .* · index final .* · înlocuit cu AR-NOU-1$/).waitFor();
    expect(await card(page, old).getByRole('button').count()).toBe(0);
    await page.context().close();
  });

  it('takes a meter out of use after asking for a reason', async () => {
    const unit = await unitNumber(`EXISTS (SELECT 1 FROM meters m WHERE m.apartment_id = a.id) AND a.id > 2`);
    const serial = (await peers.service.sql(`SELECT serial_number FROM meters WHERE apartment_id = ${unit.id} AND serial_number LIKE 'AC-%'`)).trim();
    const page = await openMeters(unit.number);
    await card(page, serial).getByRole('button', { name: 'Scoate din uz' }).click();
    const dialog = page.getByRole('dialog', { name: 'Scoate contorul din uz' });
    await dialog.getByRole('textbox', { name: 'Motiv' }).fill('ab');
    await dialog.getByRole('button', { name: 'Scoate din uz' }).click();
    await dialog.getByText('Motivul e obligatoriu (cel puțin 3 caractere).').waitFor();
    await dialog.getByRole('textbox', { name: 'Motiv' }).fill('contor demontat');
    await dialog.getByRole('button', { name: 'Scoate din uz' }).click();
    await page.getByText('Contorul a fost scos din uz').waitFor();
    await page.getByRole('button', { name: 'Arată contoarele scoase din uz (1)' }).waitFor();
    const stored = await peers.service.sql(`SELECT is_active || '|' || deactivation_reason FROM meters WHERE serial_number = '${serial}'`);
    expect(stored.trim()).toBe('0|contor demontat');
    await page.context().close();
  });

  it('shows the meters without actions to a user who cannot manage them', async () => {
    const unit = await unitNumber(`EXISTS (SELECT 1 FROM meters m WHERE m.apartment_id = a.id)`);
    const page = await openMeters(unit.number, 'demo.vicepresedinte');
    await page.locator('.meters-tab__card').first().waitFor();
    expect(await page.locator('.meters-tab').getByRole('button', { name: /Citire rapidă|Adaugă contor|Înlocuiește/ }).count()).toBe(0);
    await page.context().close();
  });
});
