import type { Page } from 'playwright-core';
import { describe, expect, it } from 'vitest';
import { openSignedIn } from '../harness/signIn';
import { useServiceAndBrowser } from '../harness/suite';

/** "1.234,56" → 123456 bani. */
const bani = (text: string) => Math.round(Number(text.replace(/[^\d,-]/g, '').replace(',', '.')) * 100);

describe('the resident home', () => {
  const peers = useServiceAndBrowser();

  const months = (page: Page) => page.getByRole('list', { name: 'Lunile tale' });

  async function open(): Promise<Page> {
    const page = await openSignedIn(peers.chromium.browser, peers.service.url, 'demo.locatar', '/resident-home');
    await months(page).getByRole('button').first().waitFor();
    return page;
  }

  it('shows what the apartment owes as the service counts it, and at most five lists', async () => {
    const page = await openSignedIn(peers.chromium.browser, peers.service.url, 'demo.locatar', '/resident-home');
    const summary = await page.waitForResponse((response) => new URL(response.url()).pathname.endsWith('/dashboard'));
    const body = (await summary.json()) as { data?: Record<string, unknown> } & Record<string, unknown>;
    const figures = body.data ?? body;
    expect(new URL(summary.url()).searchParams.get('apartment_id')).toMatch(/^\d+$/);
    const card = (label: string) => page.locator('.stat').filter({ hasText: label }).locator('.stat__value');
    await card('Rest de plată').waitFor();
    expect(bani(await card('Rest de plată').innerText())).toBe(Math.round(Number(figures.current_balance ?? 0) * 100));
    expect(Number(await card('Liste neplătite').innerText())).toBe(Math.max(0, Math.round(Number(figures.unpaid_bills_count ?? 0))));
    expect(await page.locator('.page-header__subtitle').innerText()).toMatch(/ · apartamentul \S+$/);
    await page.getByRole('button', { name: /^Transmite indexul Scris/ }).waitFor();
    // The demo association takes no card payments: nothing offers one.
    expect(await page.getByText('Plătește online', { exact: true }).count()).toBe(0);
    await months(page).getByRole('button').first().waitFor();
    const rows = await months(page).getByRole('button').count();
    expect(rows).toBeGreaterThan(0);
    expect(rows).toBeLessThanOrEqual(5);
    await page.context().close();
  });

  it('opens the latest list with what its amount is made of', async () => {
    const page = await open();
    const answer = page.waitForResponse((response) => /\/bills\/\d+$/.test(new URL(response.url()).pathname));
    await months(page).getByRole('button').first().click();
    const response = await answer;
    const id = Number(/\/bills\/(\d+)$/.exec(new URL(response.url()).pathname)?.[1]);
    const body = (await response.json()) as { data?: Record<string, unknown> } & Record<string, unknown>;
    const detail = body.data ?? body;
    const toPay = Math.round(Number(detail.payable_amount ?? detail.amount_to_pay ?? 0) * 100);
    const [apartment, year, month, paid] = (await peers.service.sql(`SELECT apartment_id, period_year, period_month, total_paid FROM bills WHERE id = ${id}`))
      .trim()
      .split('|')
      .map(Number) as [number, number, number, number];
    const latest = (await peers.service.sql(
      `SELECT period_year * 12 + period_month FROM bills WHERE apartment_id = ${apartment} ORDER BY period_year DESC, period_month DESC LIMIT 1`,
    )).trim();
    expect(year * 12 + month).toBe(Number(latest));

    const sheet = page.getByRole('dialog');
    await sheet.getByText('Din ce este făcută suma').waitFor();
    await sheet.getByText('lei de plată').waitFor();
    expect(bani(await sheet.locator('.bill-breakdown__due-amount').innerText())).toBe(toPay);
    const lines = (await peers.service.sql(`SELECT description FROM bill_line_items WHERE bill_id = ${id} ORDER BY sort_order LIMIT 1`)).trim();
    if (lines !== '') await sheet.getByRole('region', { name: 'Luna asta' }).getByText(lines, { exact: true }).first().waitFor();
    expect(await sheet.getByText('Deja plătit').count()).toBe(paid > 0 ? 1 : 0);
    await page.keyboard.press('Escape');
    await sheet.waitFor({ state: 'detached' });
    await page.context().close();
  });

  it('stops the printed slip of the selected apartment from the home card', async () => {
    const page = await open();
    const summary = page.waitForResponse((response) => new URL(response.url()).pathname.endsWith('/dashboard'));
    await page.reload();
    const apartment = Number(new URL((await summary).url()).searchParams.get('apartment_id'));
    await peers.service.sql(`UPDATE apartments SET paperless_slips = 0 WHERE id = ${apartment}`);
    await page.reload();
    await page.getByRole('button', { name: /Activează fluturașul online/ }).click();
    await page.getByRole('dialog', { name: 'Fluturașul doar online?' }).getByRole('button', { name: 'Activează' }).click();
    await page.getByRole('region', { name: 'Fluturașul tău e doar online' }).waitFor();
    await page.getByText('Fluturașul rămâne doar online').waitFor();
    expect((await peers.service.sql(`SELECT paperless_slips FROM apartments WHERE id = ${apartment}`)).trim()).toBe('1');
    await page.context().close();
  });
});
