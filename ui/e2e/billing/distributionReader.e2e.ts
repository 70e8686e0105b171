import type { Page } from 'playwright-core';
import { describe, expect, it } from 'vitest';
import { openSignedIn } from '../harness/signIn';
import { useServiceAndBrowser } from '../harness/suite';

// Every control that would change something, by the words these screens put on them; "Șterge filtrele" only
// clears the reader's own filters.
const WRITE_ACTION = /^(Adaugă|Salvează|Șterge(?! filtrele)|Modifică|Editează|Anulează factura|Împarte|Schimbă|Tronson nou|Grup nou|Mută|Renunță|Categorie nouă|\+ Categorie)/;

interface ReaderScreen {
  name: string;
  route: string;
  /** Waits for the screen's data, then opens one of its records as a reader would. */
  openRecord(page: Page): Promise<void>;
}

const readerScreens: ReaderScreen[] = [
  {
    name: 'Facturi furnizori',
    route: '/admin/providers',
    async openRecord(page) {
      const row = page.locator('[aria-label="Facturi"] [role="row"].table__row--body', { hasText: 'SCH 2026-1187' });
      await row.dblclick();
      await page.getByRole('dialog', { name: 'Schindler Ascensoare SRL' }).getByText('Total facturat').first().waitFor();
    },
  },
  {
    name: 'Repartizare',
    route: '/admin/distribution',
    async openRecord(page) {
      // An invoice with own lines offers the most line actions to a writer.
      await page.locator('[aria-label="Cheltuielile lunii"] [role="row"]', { hasText: 'Energie electrică scară' }).first().dblclick();
      const panel = page.getByRole('dialog', { name: 'Energie electrică scară' });
      await panel.getByRole('table', { name: 'Sumele pe apartamente' }).waitFor();
      await panel.getByRole('button', { name: 'Arată' }).click();
      await panel.getByText('Unități eligibile').waitFor();
      expect(await panel.getByRole('textbox', { name: 'Unități eligibile' }).isDisabled()).toBe(true);
    },
  },
  {
    name: 'Parametri apartamente',
    route: '/admin/apartment-parameters',
    async openRecord(page) {
      await page.getByRole('cell', { name: 'Nr. persoane, ap. 1' }).first().click();
      await page.keyboard.type('5');
      await page.keyboard.press('Enter');
      expect(await page.getByRole('textbox', { name: 'Nr. persoane, ap. 1' }).count()).toBe(0);
    },
  },
  {
    name: 'Grupuri apartamente',
    route: '/admin/apartment-groups',
    async openRecord(page) {
      const row = page.locator('[aria-label="Arii de repartizare"] [role="row"]', { hasText: 'Corp Vest' }).first();
      await row.dblclick();
      const sheet = page.getByRole('dialog', { name: /Corp Vest/ });
      await sheet.getByRole('checkbox').first().waitFor();
      expect(await sheet.locator('input:not([disabled])').count()).toBe(0);
    },
  },
];

/** The names of the enabled buttons on the page that would change something. */
async function writeActions(page: Page): Promise<string[]> {
  const offered = await page
    .getByRole('button')
    .evaluateAll((buttons) =>
      buttons.filter((button) => !(button as HTMLButtonElement).disabled).map((button) => button.getAttribute('aria-label') ?? button.textContent?.trim() ?? ''),
    );
  return offered.filter((name) => WRITE_ACTION.test(name));
}

describe('a reader on the supplier invoices and distribution screens', () => {
  const peers = useServiceAndBrowser();

  it('is offered no write action on any of them, by button or by key', async () => {
    const tenant = await peers.service.sql("SELECT tenant_id FROM provider_invoices WHERE invoice_number = 'RPS 33018'");
    await peers.service.sql(
      `INSERT INTO apartment_groups (tenant_id, name, kind, created_at, updated_at) VALUES (${tenant}, 'Corp Vest', 'section', datetime('now'), datetime('now'));` +
        `INSERT INTO apartment_group_members (group_id, apartment_id) SELECT (SELECT id FROM apartment_groups WHERE name = 'Corp Vest'), id FROM apartments WHERE tenant_id = ${tenant} LIMIT 3;`,
    );

    for (const screen of readerScreens) {
      // The censor reads every one of these modules and changes none.
      const page = await openSignedIn(peers.chromium.browser, peers.service.url, 'demo.cenzor', screen.route);
      const writes: string[] = [];
      page.on('request', (request) => {
        const previewOnly = request.url().includes('/preview') || request.url().includes('/simulat');
        if (request.method() !== 'GET' && !previewOnly) writes.push(`${request.method()} ${request.url()}`);
      });
      await screen.openRecord(page);
      expect(await writeActions(page), `${screen.name}, a record open`).toEqual([]);

      await page.keyboard.press('Escape');
      await page.locator('body').press('n');
      await page.locator('body').press('Control+s');
      await page.waitForTimeout(300);
      expect(await page.getByRole('dialog').count(), screen.name).toBe(0);

      expect(await writeActions(page), screen.name).toEqual([]);
      expect(writes, screen.name).toEqual([]);
      await page.context().close();
    }
  });
});
