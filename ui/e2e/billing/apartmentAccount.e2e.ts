import type { Page } from 'playwright-core';
import { describe, expect, it } from 'vitest';
import { openSignedIn } from '../harness/signIn';
import { useServiceAndBrowser } from '../harness/suite';

// The demo association billed three months: every unit has their bills; the unit chosen paid none of them yet.
describe('the payments and account sheet tabs of a unit', () => {
  const peers = useServiceAndBrowser();

  async function openUnit(): Promise<{ page: Page; id: string }> {
    const line = await peers.service.sql(
      `SELECT a.id || '|' || a.number FROM apartments a WHERE a.tenant_id = 1 AND (SELECT COUNT(*) FROM bills b WHERE b.apartment_id = a.id) >= 3 AND NOT EXISTS (SELECT 1 FROM receipts r WHERE r.apartment_id = a.id) ORDER BY a.id LIMIT 1`,
    );
    const [id = '', number = ''] = line.trim().split('|');
    const page = await openSignedIn(peers.chromium.browser, peers.service.url, 'demo.presedinte', '/admin/apartments');
    const grid = page.locator('[aria-label="Apartamente"]').first();
    await page.getByText('Total', { exact: true }).waitFor();
    await grid.locator('[role="row"]').filter({ has: page.locator('strong', { hasText: new RegExp(`^${number}$`) }) }).first().dblclick();
    return { page, id };
  }

  it('shows the four figures, the billed months and the empty payments and funds', async () => {
    const { page, id } = await openUnit();
    await page.getByRole('tab', { name: 'Plăți și fonduri' }).click();
    await page.getByText('Total plătit', { exact: true }).waitFor();
    for (const label of ['Restant acum', 'Facturat (ultimele luni)', 'Depus în fonduri']) await page.getByText(label, { exact: true }).waitFor();
    const months = page.getByRole('table', { name: 'Pe luni' });
    const billed = Number(await peers.service.sql(`SELECT COUNT(*) FROM bills WHERE apartment_id = ${id}`));
    expect(await months.locator('tbody tr').count()).toBe(Math.min(billed, 12));
    expect(await months.locator('tbody tr').first().locator('td').first().innerText()).toMatch(/^[A-ZȘȚĂÎÂ][a-zșțăîâ]+ \d{4}$/);
    await page.getByText('Nicio plată înregistrată.').waitFor();
    await page.getByText('Nu are contribuții înregistrate în fonduri.').waitFor();
    await page.context().close();
  });

  it('lists the ledger newest first with its running balance ending on the closing balance', async () => {
    const { page } = await openUnit();
    await page.getByRole('tab', { name: 'Fișa de cont' }).click();
    const table = page.getByRole('table', { name: 'Fișa de cont' });
    await table.waitFor();
    await page.getByText('Sold pozitiv = restanță').waitFor();
    const rows = await table.locator('tbody tr').evaluateAll((trs) => trs.map((tr) => [...tr.querySelectorAll('td')].map((td) => td.textContent ?? '')));
    expect(rows.length).toBeGreaterThanOrEqual(3);
    const money = (text: string) => Math.round(Number(text.replace(/\./g, '').replace(',', '.') || '0') * 100);
    // Oldest at the bottom: each newer balance is the older one plus the entry's debit minus its credit.
    for (let i = 0; i + 1 < rows.length; i++) {
      const [newer, older] = [rows[i] ?? [], rows[i + 1] ?? []];
      expect(money(newer[4] ?? '')).toBe(money(older[4] ?? '') + money(newer[2] ?? '') - money(newer[3] ?? ''));
    }
    const closing = await page.locator('.account-tab__figure', { hasText: 'Sold final' }).locator('strong').innerText();
    expect(money(closing.replace(' lei', ''))).toBe(money(rows[0]?.[4] ?? ''));
    await page.context().close();
  });
});
