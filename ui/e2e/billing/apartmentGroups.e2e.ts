import type { Page } from 'playwright-core';
import { describe, expect, it } from 'vitest';
import { openSignedIn } from '../harness/signIn';
import { useServiceAndBrowser } from '../harness/suite';

describe('the sections and groups screen', () => {
  const peers = useServiceAndBrowser();

  const open = (page: Page) => page.getByRole('button', { name: 'Grup nou' }).waitFor();
  const row = (page: Page, text: string) => page.locator('[aria-label="Arii de repartizare"] [role="row"]', { hasText: text }).first();
  const members = async (name: string) =>
    (
      await peers.service.sql(
        `SELECT a.number FROM apartment_group_members m JOIN apartment_groups g ON g.id = m.group_id JOIN apartments a ON a.id = m.apartment_id WHERE g.name = '${name}' ORDER BY CAST(a.number AS INTEGER)`,
      )
    )
      .split('\n')
      .filter(Boolean);

  /** A group made straight in the database, with the apartments of the given numbers on staircase A. */
  async function seedGroup(name: string, kind: string, numbers: string[]): Promise<void> {
    const tenant = await peers.service.sql("SELECT tenant_id FROM provider_invoices WHERE invoice_number = 'RPS 33018'");
    await peers.service.sql(
      `INSERT INTO apartment_groups (tenant_id, name, kind, created_at, updated_at) VALUES (${tenant}, '${name}', '${kind}', datetime('now'), datetime('now'));` +
        `INSERT INTO apartment_group_members (group_id, apartment_id) SELECT (SELECT id FROM apartment_groups WHERE name = '${name}'), a.id FROM apartments a JOIN staircases s ON s.id = a.staircase_id WHERE a.tenant_id = ${tenant} AND s.name = 'Scara A' AND a.number IN (${numbers.map((n) => `'${n}'`).join(', ')});`,
    );
  }

  it('creates a group from a whole staircase, refusing it first without a name', async () => {
    const page = await openSignedIn(peers.chromium.browser, peers.service.url, 'demo.presedinte', '/admin/apartment-groups');
    await open(page);
    await page.getByText('Nicio arie de repartizare').waitFor();
    await page.getByRole('button', { name: 'Grup nou' }).click();
    const sheet = page.getByRole('dialog', { name: 'Grup nou' });
    await page.keyboard.press('Control+s');
    await sheet.getByText('Scrie o denumire.').waitFor();

    await sheet.getByLabel('Denumire').fill('Scara A întreagă');
    await sheet.locator('legend', { hasText: 'Scara A' }).getByRole('checkbox').check();
    await page.keyboard.press('Control+s');
    await page.getByText('Grup „Scara A întreagă” a fost creat.').waitFor();
    const onStaircase = await peers.service.sql(
      `SELECT COUNT(*) FROM apartments a JOIN staircases s ON s.id = a.staircase_id WHERE s.name = 'Scara A' AND a.tenant_id = (SELECT tenant_id FROM provider_invoices WHERE invoice_number = 'RPS 33018')`,
    );
    expect((await members('Scara A întreagă')).length).toBe(Number(onStaircase));
    await row(page, 'Scara A întreagă').getByText(/^Nefolosit în /).waitFor();
    await page.context().close();
  });

  it('shows the line of the month that uses a group, and deletes a group after asking', async () => {
    await seedGroup('Parter', 'group', ['1', '2']);
    const group = await peers.service.sql("SELECT id FROM apartment_groups WHERE name = 'Parter'");
    await peers.service.sql(
      `INSERT INTO distribution_lines (tenant_id, invoice_id, category_id, amount, scope_type, scope_id, created_at, updated_at)
       SELECT i.tenant_id, i.id, i.expense_category_id, 1000, 'group', ${group}, datetime('now'), datetime('now')
       FROM provider_invoices i WHERE i.invoice_number = 'RPS 33018'`,
    );
    const page = await openSignedIn(peers.chromium.browser, peers.service.url, 'demo.presedinte', '/admin/apartment-groups');
    await row(page, 'Parter').getByText('Salubritate (10,00)').waitFor();

    await row(page, 'Parter').getByRole('button', { name: 'Șterge' }).click();
    const confirm = page.getByRole('dialog', { name: 'Ștergi grupul „Parter”?' });
    await confirm.getByRole('button', { name: 'Șterge' }).click();
    await page.getByText('Grup „Parter” a fost șters.').waitFor();
    expect(await peers.service.sql("SELECT COUNT(*) FROM apartment_groups WHERE name = 'Parter'")).toBe('0');
    await page.context().close();
  });

  it('moves apartments into an area that already holds some of them without doubling them', async () => {
    await seedGroup('Sursa', 'group', ['3', '4', '5']);
    await seedGroup('Corp Nord', 'section', ['5', '6']);
    const page = await openSignedIn(peers.chromium.browser, peers.service.url, 'demo.presedinte', '/admin/apartment-groups');
    await row(page, 'Sursa').getByRole('button', { name: 'Mută' }).click();
    const dialog = page.getByRole('dialog', { name: 'Mută apartamente în altă arie' });
    await dialog.getByRole('combobox').first().selectOption({ label: 'Tronson · Corp Nord' });
    await dialog.getByRole('checkbox', { name: /^Ap\. 4 ·/ }).check();
    await dialog.getByRole('checkbox', { name: /^Ap\. 5 ·/ }).check();
    await dialog.getByRole('button', { name: 'Mută', exact: true }).click();
    await page.getByText('2 apartamente mutate în „Corp Nord”.').waitFor();
    expect(await members('Corp Nord')).toEqual(['4', '5', '6']);
    expect(await members('Sursa')).toEqual(['3']);
    await page.context().close();
  });
});
